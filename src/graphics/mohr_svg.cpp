// The normalised Mohr diagram of the final tensor with every datum numbered.
#include <cmath>
#include <string>

#include "graphics/mohr.hpp"
#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

constexpr const char* kSigmaSub[3] = {"\xcf\x83\xe2\x82\x81", "\xcf\x83\xe2\x82\x82",
                                      "\xcf\x83\xe2\x82\x83"};

}  // namespace

// Screen: x = x0 + U sn, y = base - U tau (one scale on both axes, so that the
// circles stay round).
std::string mohrSvg(const RunResult& r, const PlotOptions& o) {
  const bool small = o.small;
  const double W = small ? 200 : 640, H = small ? 120 : 400;
  const double x0 = small ? 10 : 80, U = small ? 180 : 500, base = small ? 105 : 320;
  auto X = [&](double sn) { return x0 + U * sn; };
  auto Y = [&](double tau) { return base - U * tau; };

  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic mohr-diagram\" width=\"" +
                  num(W, 0) + "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " +
                  num(H, 0) + "\">\n";
  // Axes with ticks every 0.1, labelled every 0.2.
  std::string ticks = "M" + num(X(0)) + "," + num(Y(0)) + "H" + num(X(1.04)) + "M" + num(X(0)) +
                      "," + num(Y(0)) + "V" + num(Y(0.56));
  std::string labels;
  for (int i = 0; i <= 10; ++i) {
    ticks += "M" + num(X(i / 10.0)) + "," + num(Y(0)) + "v" + (i % 2 == 0 ? "7" : "4");
    if (!small && i % 2 == 0) {
      labels += "<text class=\"small\" x=\"" + num(X(i / 10.0)) + "\" y=\"" + num(Y(0) + 20) +
                "\" text-anchor=\"middle\">" + num(i / 10.0, 1) + "</text>\n";
    }
  }
  for (int i = 1; i <= 5; ++i) {
    ticks += "M" + num(X(0)) + "," + num(Y(i / 10.0)) + "h-" + (i % 2 == 0 ? "7" : "4");
    if (!small) {
      labels += "<text class=\"small\" x=\"" + num(X(0) - 10) + "\" y=\"" + num(Y(i / 10.0) + 4) +
                "\" text-anchor=\"end\">" + num(i / 10.0, 1) + "</text>\n";
    }
  }
  s += "<path class=\"tick\" d=\"" + ticks + "\"/>\n" + labels;
  if (!small) {
    s += "<text x=\"" + num(X(0.5)) + "\" y=\"" + num(Y(0) + 62) +
         "\" text-anchor=\"middle\">Normalised normal stress (\xcf\x83n \xe2\x88\x92 " +
         kSigmaSub[2] + ")/(" + kSigmaSub[0] + " \xe2\x88\x92 " + kSigmaSub[2] + ")</text>\n";
    s += "<text x=\"0\" y=\"0\" text-anchor=\"middle\" transform=\"translate(" + num(X(0) - 50) +
         "," + num(Y(0.25)) + ") rotate(-90)\">Normalised shear stress \xcf\x84/(" + kSigmaSub[0] +
         " \xe2\x88\x92 " + kSigmaSub[2] + ")</text>\n";
  }

  const auto tensor = finalTensor(r);
  if (tensor) {
    const double R = tensor->R;
    for (const MohrCircle& c : mohrCircles(R)) {
      if (c.radius <= 0) continue;
      s += "<path class=\"mohr\" d=\"M" + num(X(c.centre - c.radius)) + "," + num(Y(0)) + "A" +
           num(U * c.radius) + "," + num(U * c.radius) + " 0 0 1 " + num(X(c.centre + c.radius)) +
           "," + num(Y(0)) + "\"/>\n";
    }
    if (!small) {
      const double at[3] = {1, R, 0};
      for (int k = 0; k < 3; ++k) {
        s += "<text class=\"head\" x=\"" + num(X(at[k])) + "\" y=\"" + num(Y(0) + 38) +
             "\" text-anchor=\"middle\">" + kSigmaSub[k] + "</text>\n";
      }
      s += "<text class=\"small\" x=\"" + num(X(1.04)) + "\" y=\"" + num(Y(0.53)) +
           "\" text-anchor=\"end\">R = " + num(R, 2) + "</text>\n";
    }
    std::string points, numbers;
    const auto data = dataView(r);
    for (int pass = 0; pass < 2; ++pass) {
      for (const DatumView& d : data) {
        if (d.kept != (pass == 1)) continue;
        const MohrPoint m = mohrPoint(tensor->values, tensor->axes, d.normal);
        const double x = X(m.normal), y = Y(m.shear);
        const std::string c = deviationColour(d.deviationDeg);
        const std::string id = std::to_string(d.number);
        points += "<circle class=\"mp\" data-datum=\"" + id + "\" cx=\"" + num(x) + "\" cy=\"" +
                  num(y) + "\" r=\"" + (small ? "2" : "4.5") + "\" stroke=\"" +
                  (d.kept ? std::string("#222") : c) + "\" fill=\"" +
                  (d.kept ? c : std::string("#fff")) + "\"/>\n";
        if (!small) {
          numbers += "<text class=\"tiny\" data-datum=\"" + id + "\" x=\"" + num(x + 5) +
                     "\" y=\"" + num(y - 5) + "\">" + id + "</text>\n";
        }
      }
    }
    s += points + numbers;
  }
  if (!small) {
    const double x = X(0.78), y = 26;
    s += "<circle class=\"kmp\" cx=\"" + num(x) + "\" cy=\"" + num(y - 4) +
         "\" r=\"4.5\" stroke=\"#222\" fill=\"#777\"/><text class=\"small\" x=\"" + num(x + 10) +
         "\" y=\"" + num(y) + "\">kept best</text>\n";
    s += "<circle class=\"kmp\" cx=\"" + num(x) + "\" cy=\"" + num(y + 14) +
         "\" r=\"4.5\" stroke=\"#777\" fill=\"#fff\"/><text class=\"small\" x=\"" + num(x + 10) +
         "\" y=\"" + num(y + 18) + "\">left out</text>\n";
    s += "<text class=\"small\" x=\"" + num(x - 6) + "\" y=\"" + num(y + 36) +
         "\">colour: deviation, as on the nets</text>\n";
  }
  return s + "</svg>\n";
}

}  // namespace graphics

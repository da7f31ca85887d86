// The normalised Mohr diagram of the answer with every datum numbered.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "graphics/label_room.hpp"
#include "graphics/mohr.hpp"
#include "graphics/phase_marks.hpp"
#include "graphics/picture_writers.hpp"
#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

struct Label {
  double x, y;
  bool end;  // anchored at its end (left of the point)
};

// A datum number beside its point (x, y): the first of eight places around
// it that meets no point and no number already placed; none when every place
// meets one (the number is then told on hover). The chosen box joins 'taken'.
std::optional<Label> placeLabel(double x, double y, double w, BoxGrid& taken) {
  const double h = 9;
  const struct {
    double dx, dy;
    bool end;
  } tries[] = {{5, -5, false}, {-5, -5, true}, {5, 12, false}, {-5, 12, true},
               {7, 3.5, false}, {-7, 3.5, true}, {-w / 2, -7, false}, {-w / 2, 16, false}};
  for (const auto& t : tries) {
    const double left = t.end ? x + t.dx - w : x + t.dx;
    const Box b{left, y + t.dy - h + 1, left + w, y + t.dy + 1};
    if (!taken.meets(b)) {
      taken.add(b);
      return Label{x + t.dx, y + t.dy, t.end};
    }
  }
  return std::nullopt;
}

}  // namespace

// Screen: x = x0 + U sn, y = base - U tau (one scale on both axes, so that the
// circles stay round).
void writeMohrSvg(std::string& s, const RunResult& r, const PlotOptions& o) { writeMohrSvg(s, r, o, dataView(r)); }

void writeMohrSvg(std::string& s, const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data) {
  const bool small = o.small;
  // A separated site: a row more for the key of the phases.
  const bool phased = !small && r.phases.has_value();
  const double W = small ? 200 : 640, H = small ? 120 : phased ? 426 : 400;
  const double x0 = small ? 10 : 80, U = small ? 180 : 500, base = small ? 105 : 320;
  auto X = [&](double sn) { return x0 + U * sn; };
  auto Y = [&](double tau) { return base - U * tau; };

  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic mohr-diagram\" width=\"" +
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
  // The region above the friction line, tinted beneath everything: the
  // planes there slip under the answer (docs/report.md).
  if (!small && o.friction > 0 && answerTensor(r)) {
    const double top = 0.56, end = std::min(1.04, top / o.friction);
    s += "<path class=\"friction-zone\" d=\"M" + num(X(0)) + "," + num(Y(0)) + "L" + num(X(end)) + "," +
         num(Y(o.friction * end)) + (end < 1.04 ? "" : "V" + num(Y(top))) + "H" + num(X(0)) + "Z\"/>\n";
  }
  s += "<path class=\"tick\" d=\"" + ticks + "\"/>\n" + labels;
  if (!small) {
    s += "<text x=\"" + num(X(0.5)) + "\" y=\"" + num(Y(0) + 62) +
         "\" text-anchor=\"middle\">Normalised normal stress (\xcf\x83n \xe2\x88\x92 " +
         kSigma[2] + ")/(" + kSigma[0] + " \xe2\x88\x92 " + kSigma[2] + ")</text>\n";
    s += "<text x=\"0\" y=\"0\" text-anchor=\"middle\" transform=\"translate(" + num(X(0) - 50) +
         "," + num(Y(0.25)) + ") rotate(-90)\">Normalised shear stress \xcf\x84/(" + kSigma[0] +
         " \xe2\x88\x92 " + kSigma[2] + ")</text>\n";
  }

  const auto tensor = answerTensor(r);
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
             "\" text-anchor=\"middle\">" + kSigma[k] + "</text>\n";
      }
      s += "<text class=\"small\" x=\"" + num(X(1.04)) + "\" y=\"" + num(Y(0.5)) +
           "\" text-anchor=\"end\">R = " + num(R, 2) + "</text>\n";
    }
    std::string numbers;
    struct Placed {
      double x, y;
      const DatumView* d;
    };
    std::vector<Placed> placed;
    for (int pass = 0; pass < 2; ++pass) {
      for (const DatumView& d : data) {
        if (drawnOut(d) == (pass == 1)) continue;
        placed.push_back({X(d.mohr.normal), Y(d.mohr.shear), &d});
      }
    }
    // The points and the numbers placed, filed by cells of 16 px: a few
    // boxes meet each place a number may take.
    BoxGrid boxes(0, 0, W, H, 16);
    for (const Placed& p : placed) boxes.add({p.x - 4.5, p.y - 4.5, p.x + 4.5, p.y + 4.5});
    // Coulomb friction through the origin of the normalised plane: the
    // reduced stresses read as effective stresses with the least one zero.
    const double mu = o.friction;
    std::string friction;
    if (!small && mu > 0) {
      // The line from the origin to the edge of the plot (the region above
      // it is tinted beneath the axes).
      const double top = 0.56, end = std::min(1.04, top / mu);
      friction = "<path class=\"friction\" d=\"M" + num(X(0)) + "," + num(Y(0)) + "L" + num(X(end)) + "," +
                  num(Y(mu * end)) + "\"/>\n<text class=\"small friction-label\" x=\"" + num(X(end) + 4) +
                  "\" y=\"" + num(Y(mu * end) + 12) + "\">\xce\xbc = " + num(mu, 2) + "</text>\n";
    }
    s += friction;
    {
      TextOut pt(s), nb(numbers);
      for (const Placed& p : placed) {
        const DatumView& d = *p.d;
        const std::string c = datumColour(d);
        const bool above = mu > 0 && d.mohr.shear > mu * d.mohr.normal;
        const bool out = drawnOut(d);
        pt << "<circle class=\"mp";
        if (above) pt << " above";
        if (d.phase >= 0) pt << phaseClass(d);
        pt << "\" data-datum=\"";
        pt.integer(d.number) << "\" cx=\"";
        pt.num(p.x) << "\" cy=\"";
        pt.num(p.y) << "\" r=\"";
        if (small) {
          pt << '2';
        } else {
          pt << "4.5";
        }
        pt << "\" stroke=\"";
        if (out) {
          pt << c << "\" fill=\"#fff";
        } else {
          pt << "#222\" fill=\"" << c;
        }
        pt << "\"><title>datum ";
        pt.integer(d.number) << ", deviation ";
        pt.num(d.deviationDeg, 1) << "\xc2\xb0";
        if (!d.kept) pt << ", left out";
        if (d.phase == 0) {
          pt << ", outlier of the phases";
        } else if (d.phase > 0) {
          pt << ", phase ";
          pt.integer(d.phase);
        }
        if (above) pt << ", above the friction line";
        pt << "</title></circle>\n";
        if (!small) {
          char idText[16];
          const std::string_view id(idText, static_cast<std::size_t>(
                                                std::to_chars(idText, idText + sizeof idText, d.number).ptr - idText));
          const auto l = placeLabel(p.x, p.y, 5.6 * static_cast<double>(id.size()), boxes);
          if (l) {
            nb << "<text class=\"tiny\" data-datum=\"" << id << "\" x=\"";
            nb.num(l->x) << "\" y=\"";
            nb.num(l->y) << '"';
            if (l->end) nb << " text-anchor=\"end\"";
            nb << '>' << id << "</text>\n";
          }
        }
      }
    }
    s += numbers;
  }
  if (!small) {
    // Legend in one row above the plot.
    const double x = X(0), y = 24;
    s += "<circle class=\"kmp\" cx=\"" + num(x + 5) + "\" cy=\"" + num(y - 4) +
         "\" r=\"4.5\" stroke=\"#222\" fill=\"#777\"/><text class=\"small\" x=\"" + num(x + 15) +
         "\" y=\"" + num(y) + "\">" + (phased ? "in a phase" : "kept best") + "</text>\n";
    s += "<circle class=\"kmp\" cx=\"" + num(x + 95) + "\" cy=\"" + num(y - 4) +
         "\" r=\"4.5\" stroke=\"#777\" fill=\"#fff\"/><text class=\"small\" x=\"" + num(x + 105) +
         "\" y=\"" + num(y) + "\">" + (phased ? "outlier" : "left out") + "</text>\n";
    s += "<rect class=\"friction-zone\" x=\"" + num(x + 170) + "\" y=\"" + num(y - 10) +
         "\" width=\"12\" height=\"12\"/><text class=\"small\" x=\"" + num(x + 187) + "\" y=\"" + num(y) +
         "\">above the friction line</text>\n";
    s += "<text class=\"small\" x=\"" + num(x + 340) + "\" y=\"" + num(y) +
         "\">colour: " + (phased ? "phase" : "deviation") + "; numbers: data</text>\n";
  }
  if (phased) {
    // The key of the phases in one row below the plot.
    const PhaseSeparation& p = *r.phases;
    double x = X(0);
    const double y = H - 8;
    s += "<g class=\"phase-key\">";
    for (int id = 1; id <= static_cast<int>(p.phases.size()) + 1; ++id) {
      const bool none = id > static_cast<int>(p.phases.size());
      int members = 0;
      for (const std::int32_t ph : p.phaseOf) members += ph == (none ? 0 : id);
      const std::string c = phaseColour(none ? 0 : id);
      const std::string label = (none ? std::string("outliers") : "phase " + std::to_string(id)) + ", " +
                                std::to_string(members) + (members == 1 ? " datum" : " data");
      s += "<g class=\"phase-entry " + (none ? std::string("phase-none") : "phase" + std::to_string(id)) +
           "\"><circle class=\"kmp\" cx=\"" + num(x + 5) + "\" cy=\"" + num(y - 4) + "\" r=\"4.5\" stroke=\"" +
           (none ? c : std::string("#222")) + "\" fill=\"" + (none ? std::string("#fff") : c) +
           "\"/><text class=\"small\" x=\"" + num(x + 15) + "\" y=\"" + num(y) + "\">" + label + "</text></g>";
      x += 30 + 6.2 * static_cast<double>(label.size());
    }
    s += "</g>\n";
  }
  s += "</svg>\n";
}

std::string mohrSvg(const RunResult& r, const PlotOptions& o) {
  std::string s;
  writeMohrSvg(s, r, o);
  return s;
}

}  // namespace graphics

// Rose diagram of the strikes of the fault planes.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

double strikeOf(const V3& normal) {
  // The strike line z x n, as a direction of [0, 180) degrees.
  const double a = std::atan2(-normal.y, normal.x) / kDeg;
  return std::fmod(std::fmod(a, 180.0) + 180.0, 180.0);
}

std::array<int, kRosePetals> strikeCounts(const RunResult& r) {
  std::array<int, kRosePetals> counts{};
  for (const DatumView& d : dataView(r)) {
    if (std::hypot(d.normal.x, d.normal.y) < 1e-9) continue;  // horizontal: no strike
    const int k = static_cast<int>(strikeOf(d.normal) / (180.0 / kRosePetals));
    ++counts[static_cast<std::size_t>(std::clamp(k, 0, kRosePetals - 1))];
  }
  return counts;
}

std::string roseSvg(const RunResult& r, const PlotOptions& o) {
  const bool small = o.small;
  const double W = small ? 180 : 660, H = small ? 180 : 470;
  const double cx = small ? 90 : 230, cy = small ? 90 : 232, R = small ? 76 : 200;
  const std::array<int, kRosePetals> counts = strikeCounts(r);
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  int total = 0;
  for (int c : counts) total += c;
  auto at = [&](double az, double radius) {
    return num(cx + radius * std::sin(az * kDeg)) + "," + num(cy - radius * std::cos(az * kDeg));
  };
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic rose\" width=\"" + num(W, 0) +
                  "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) + "\">\n";
  // Rings at whole counts, the outer one at the largest petal; radius as the
  // square root of the count, so that a petal's area is its count.
  const int step = most <= 5 ? 1 : most <= 10 ? 2 : most <= 25 ? 5 : most <= 50 ? 10 : most <= 100 ? 20 : 50;
  std::string rings = "<g class=\"grid\">";
  for (int c = step; c <= most; c += step) {
    rings += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(R * std::sqrt(double(c) / most)) + "\"/>";
  }
  for (int a = 0; a < 180; a += 30) rings += "<path d=\"M" + at(a, R) + "L" + at(a + 180, R) + "\"/>";
  s += rings + "</g>\n";
  const double width = 180.0 / kRosePetals;
  for (int k = 0; k < kRosePetals; ++k) {
    if (counts[static_cast<std::size_t>(k)] == 0) continue;
    const double radius = R * std::sqrt(double(counts[static_cast<std::size_t>(k)]) / most);
    for (const double base : {0.0, 180.0}) {
      const double a0 = base + k * width, a1 = a0 + width;
      s += "<path class=\"petal\" data-from=\"" + num(a0, 0) + "\" data-count=\"" +
           std::to_string(counts[static_cast<std::size_t>(k)]) + "\" d=\"M" + num(cx) + "," + num(cy) + "L" +
           at(a0, radius) + "A" + num(radius) + "," + num(radius) + " 0 0 1 " + at(a1, radius) + "Z\"/>\n";
    }
  }
  s += "<circle class=\"prim\" cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(R) + "\"/>\n";
  if (!small) {
    s += "<text class=\"head\" x=\"" + num(cx) + "\" y=\"" + num(cy - R - 10) + "\" text-anchor=\"middle\">N</text>\n";
    for (int c = step; c <= most; c += step) {
      s += "<text class=\"tiny\" x=\"" + num(cx + 3) + "\" y=\"" + num(cy - R * std::sqrt(double(c) / most) - 2) +
           "\">" + std::to_string(c) + "</text>\n";
    }
    const double x = 470;
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"30\">Strikes of the fault planes</text>\n";
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"48\">" + num(width, 0) + "\xc2\xb0 petals, both ends</text>\n";
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"66\">of each strike line; area of a</text>\n";
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"84\">petal as its count (radius as</text>\n";
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"102\">the square root); rings: counts</text>\n";
    s += "<text class=\"small\" x=\"10\" y=\"" + num(H - 10) + "\">Rose of strikes, unweighted, n = " +
         std::to_string(total) + "</text>\n";
  }
  return s + "</svg>\n";
}

}  // namespace graphics

// Rose diagram of the strikes of the fault planes.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/picture_writers.hpp"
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

std::array<double, kRosePetals> strikeWeights(const RunResult& r) {
  std::array<double, kRosePetals> weights{};
  for (const DatumView& d : dataView(r)) {
    if (std::hypot(d.normal.x, d.normal.y) < 1e-9) continue;  // horizontal: no strike
    const int k = static_cast<int>(strikeOf(d.normal) / (180.0 / kRosePetals));
    weights[static_cast<std::size_t>(std::clamp(k, 0, kRosePetals - 1))] += d.weight;
  }
  return weights;
}

namespace {

// Rings of a weighted rose: 1, 2 or 5 times a power of ten, the fewest that
// give at least three rings up to the largest petal (at most ten).
double weightStep(double most) {
  double step = std::pow(10.0, std::floor(std::log10(most)));
  for (int i = 0; i < 6 && most / step < 3; ++i) step /= (i % 3 == 1 ? 2.5 : 2);
  return step;
}

// Text of a weight: as few decimals as the ring step needs.
std::string weightText(double w, double step) {
  const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
  return num(w, decimals);
}

}  // namespace

void writeRoseSvg(std::string& s, const RunResult& r, const PlotOptions& o) {
  const bool small = o.small;
  const double W = small ? 180 : 660, H = small ? 180 : 470;
  const double cx = small ? 90 : 230, cy = small ? 90 : 232, R = small ? 76 : 200;
  const std::array<int, kRosePetals> counts = strikeCounts(r);
  // Weighted data: each petal's area as the summed weight of its data.
  const bool byWeight = weighted(r);
  std::array<double, kRosePetals> amount{};
  if (byWeight) {
    amount = strikeWeights(r);
  } else {
    for (std::size_t k = 0; k < counts.size(); ++k) amount[k] = counts[k];
  }
  const double largest = *std::max_element(amount.begin(), amount.end());
  const double most = byWeight ? (largest > 0 ? largest : 1.0) : std::max(1.0, largest);
  int total = 0;
  for (int c : counts) total += c;
  double totalWeight = 0;
  for (double a : amount) totalWeight += a;
  auto at = [&](double az, double radius) {
    return num(cx + radius * std::sin(az * kDeg)) + "," + num(cy - radius * std::cos(az * kDeg));
  };
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic rose\" width=\"" + num(W, 0) +
                  "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) + "\">\n";
  // Rings at whole counts (round weights), the outer one at the largest
  // petal; radius as the square root of the amount, so that a petal's area
  // is its count (its weight).
  const int m = static_cast<int>(most);
  const double step = byWeight ? weightStep(most)
                               : m <= 5 ? 1 : m <= 10 ? 2 : m <= 25 ? 5 : m <= 50 ? 10 : m <= 100 ? 20 : 50;
  std::vector<double> ringAt;
  for (int i = 1; i * step <= most * (1 + 1e-12); ++i) ringAt.push_back(i * step);
  std::string rings = "<g class=\"grid\">";
  for (double c : ringAt) {
    rings += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(R * std::sqrt(c / most)) + "\"/>";
  }
  for (int a = 0; a < 180; a += 30) rings += "<path d=\"M" + at(a, R) + "L" + at(a + 180, R) + "\"/>";
  s += rings + "</g>\n";
  const double width = 180.0 / kRosePetals;
  for (int k = 0; k < kRosePetals; ++k) {
    const std::size_t K = static_cast<std::size_t>(k);
    if (counts[K] == 0) continue;
    const double radius = R * std::sqrt(amount[K] / most);
    for (const double base : {0.0, 180.0}) {
      const double a0 = base + k * width, a1 = a0 + width;
      s += "<path class=\"petal\" data-from=\"" + num(a0, 0) + "\" data-count=\"" + std::to_string(counts[K]) +
           (byWeight ? "\" data-weight=\"" + num(amount[K], 3) : std::string()) + "\" d=\"M" + num(cx) + "," +
           num(cy) + "L" + at(a0, radius) + "A" + num(radius) + "," + num(radius) + " 0 0 1 " + at(a1, radius) +
           "Z\"/>\n";
    }
  }
  s += "<circle class=\"prim\" cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(R) + "\"/>\n";
  if (!small) {
    s += "<text class=\"head\" x=\"" + num(cx) + "\" y=\"" + num(cy - R - 10) + "\" text-anchor=\"middle\">N</text>\n";
    for (double c : ringAt) {
      s += "<text class=\"tiny\" x=\"" + num(cx + 3) + "\" y=\"" + num(cy - R * std::sqrt(c / most) - 2) + "\">" +
           (byWeight ? weightText(c, step) : std::to_string(static_cast<int>(c))) + "</text>\n";
    }
    const double x = 470;
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"30\">Strikes of the fault planes</text>\n";
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"48\">" + num(width, 0) + "\xc2\xb0 petals, both ends</text>\n";
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"66\">of each strike line; area of a</text>\n";
    if (byWeight) {
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"84\">petal as the summed weight of</text>\n";
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"102\">its data (radius as the square</text>\n";
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"120\">root); rings: weights</text>\n";
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"144\">Weights: the table's weight</text>\n";
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"162\">column, or its quality ranks</text>\n";
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"180\">under --weight-by quality</text>\n";
      s += "<text class=\"small\" x=\"10\" y=\"" + num(H - 10) + "\">Rose of strikes, weighted, n = " +
           std::to_string(total) + ", total weight " + num(totalWeight, 2) + "</text>\n";
    } else {
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"84\">petal as its count (radius as</text>\n";
      s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"102\">the square root); rings: counts</text>\n";
      s += "<text class=\"small\" x=\"10\" y=\"" + num(H - 10) + "\">Rose of strikes, unweighted, n = " +
           std::to_string(total) + "</text>\n";
    }
  }
  s += "</svg>\n";
}

std::string roseSvg(const RunResult& r, const PlotOptions& o) {
  std::string s;
  writeRoseSvg(s, r, o);
  return s;
}

}  // namespace graphics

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

// The strike line z × n has east and north components (-n.y, n.x), so atan2(-n.y, n.x) is its
// azimuth clockwise from north, in (-180, 180] degrees before folding.
double strikeOf(const V3& normal) {
  // The strike line z x n, as a direction of [0, 180) degrees.
  const double a = std::atan2(-normal.y, normal.x) / kDeg;
  // fmod keeps the sign of its first argument, so the outer add and second fmod fold negatives in.
  // For example, -30 gives -30 + 180 = 150, and 170 gives 350, which folds back to 170; a strike
  // and its opposite end become one value.
  return std::fmod(std::fmod(a, 180.0) + 180.0, 180.0);
}

namespace {

// Tallies the data into petals of equal width over [0, 180). Its binning must match strikeWeights
// so that counts and weights line up petal by petal.
std::array<int, kRosePetals> strikeCounts(const std::vector<DatumView>& data) {
  std::array<int, kRosePetals> counts{};
  for (const DatumView& d : data) {
    // A normal with no horizontal part belongs to a horizontal plane. Such a plane has no strike,
    // so it is left out of every petal and of the rose's n.
    if (std::hypot(d.normal.x, d.normal.y) < 1e-9) continue;  // horizontal: no strike
    // Petal index is the floor of strike over petal width. The clamp keeps k within the petals
    // even if the strike lands on the upper bound.
    const int k = static_cast<int>(strikeOf(d.normal) / (180.0 / kRosePetals));
    ++counts[static_cast<std::size_t>(std::clamp(k, 0, kRosePetals - 1))];
  }
  return counts;
}

// Sums each datum's weight into the same petals strikeCounts uses.
std::array<double, kRosePetals> strikeWeights(const std::vector<DatumView>& data) {
  std::array<double, kRosePetals> weights{};
  for (const DatumView& d : data) {
    if (std::hypot(d.normal.x, d.normal.y) < 1e-9) continue;  // horizontal: no strike
    const int k = static_cast<int>(strikeOf(d.normal) / (180.0 / kRosePetals));
    weights[static_cast<std::size_t>(std::clamp(k, 0, kRosePetals - 1))] += d.weight;
  }
  return weights;
}

}  // namespace

// These overloads bin every datum of the run, through dataView.
std::array<int, kRosePetals> strikeCounts(const RunResult& r) { return strikeCounts(dataView(r)); }

std::array<double, kRosePetals> strikeWeights(const RunResult& r) { return strikeWeights(dataView(r)); }

namespace {

// Rings of a weighted rose: 1, 2 or 5 times a power of ten, the fewest that
// give at least three rings up to the largest petal (at most ten).
double weightStep(double most) {
  // Starts from the power of ten at or below MOST, then divides in turn by 2, 2.5 and 2, giving 5,
  // 2 and 1 times the next lower power. It stops once MOST holds three steps. For example, 2.4
  // gives 1, then 0.5, so the rings fall at 0.5, 1, 1.5 and 2. MOST must be positive for log10.
  double step = std::pow(10.0, std::floor(std::log10(most)));
  for (int i = 0; i < 6 && most / step < 3; ++i) step /= (i % 3 == 1 ? 2.5 : 2);
  return step;
}

// Text of a weight: as few decimals as the ring step needs.
std::string weightText(double w, double step) {
  // For example, a step of 0.5 or 0.2 gets one decimal and 0.05 gets two.
  const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
  return num(w, decimals);
}

}  // namespace

// Draws the rose from every datum of the run.
void writeRoseSvg(std::string& s, const RunResult& r, const PlotOptions& o) { writeRoseSvg(s, r, o, dataView(r)); }

// Appends a whole <svg> element to S. DATA decides the petals; R decides only whether weights are
// used.
void writeRoseSvg(std::string& s, const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data) {
  const bool small = o.small;
  // The full size leaves room right of the rose for the legend at x 470.
  const double W = small ? 180 : 660, H = small ? 180 : 470;
  const double cx = small ? 90 : 230, cy = small ? 90 : 232, R = small ? 76 : 200;
  const std::array<int, kRosePetals> counts = strikeCounts(data);
  // Weighted data: each petal's area as the summed weight of its data.
  const bool byWeight = weighted(r);
  std::array<double, kRosePetals> amount{};
  if (byWeight) {
    amount = strikeWeights(data);
  } else {
    for (std::size_t k = 0; k < counts.size(); ++k) amount[k] = counts[k];
  }
  const double largest = *std::max_element(amount.begin(), amount.end());
  // MOST is the divisor of every radius. It is kept above zero: for counts it is at least 1, so an
  // empty rose still gets a ring at 1; all-zero weights fall back to 1.
  const double most = byWeight ? (largest > 0 ? largest : 1.0) : std::max(1.0, largest);
  int total = 0;
  for (int c : counts) total += c;
  // Without weights this sum equals the total count. It is only printed for a weighted rose.
  double totalWeight = 0;
  for (double a : amount) totalWeight += a;
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic rose\" width=\"" + num(W, 0) +
                  "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) + "\">\n";
  // Rings at whole counts (round weights), the outer one at the largest
  // petal; radius as the square root of the amount, so that a petal's area
  // is its count (its weight).
  const int m = static_cast<int>(most);
  // Whole-count ring steps grow with the largest petal. For example, 7 gives rings at 2, 4 and 6,
  // and 30 gives 10, 20 and 30.
  const double step = byWeight ? weightStep(most)
                               : m <= 5 ? 1 : m <= 10 ? 2 : m <= 25 ? 5 : m <= 50 ? 10 : m <= 100 ? 20 : 50;
  std::vector<double> ringAt;
  // The small tolerance keeps the ring that should land exactly on MOST from being lost to
  // rounding in i * step.
  for (int i = 1; i * step <= most * (1 + 1e-12); ++i) ringAt.push_back(i * step);
  const double width = 180.0 / kRosePetals;
  {
    TextOut out(s);
    // The point at azimuth AZ (degrees), RADIUS from the centre.
    const auto point = [&](double az, double radius) {
      // SVG y grows downward, so north is minus cos. For example, azimuth 90 gives (cx + radius,
      // cy).
      out.point({cx + radius * std::sin(az * kDeg), cy - radius * std::cos(az * kDeg)});
    };
    out << "<g class=\"grid\">";
    for (double c : ringAt) {
      out << "<circle cx=\"";
      out.num(cx) << "\" cy=\"";
      out.num(cy) << "\" r=\"";
      // Radius grows as the square root of the amount. With MOST at 8, the ring at 2 lies at half
      // of R.
      out.num(R * std::sqrt(c / most)) << "\"/>";
    }
    // Six diameters, each from A to A + 180, give a spoke every 30 degrees.
    for (int a = 0; a < 180; a += 30) {
      out << "<path d=\"M";
      point(a, R);
      out << 'L';
      point(a + 180, R);
      out << "\"/>";
    }
    out << "</g>\n";
    for (int k = 0; k < kRosePetals; ++k) {
      const std::size_t K = static_cast<std::size_t>(k);
      // Only petals with data are drawn. With weights, a petal whose data weigh nothing is still
      // drawn, with radius 0.
      if (counts[K] == 0) continue;
      const double radius = R * std::sqrt(amount[K] / most);
      // A strike is an undirected line, so each petal is drawn again 180 degrees opposite.
      for (const double base : {0.0, 180.0}) {
        const double a0 = base + k * width, a1 = a0 + width;
        out << "<path class=\"petal\" data-from=\"";
        out.num(a0, 0) << "\" data-count=\"";
        out.integer(counts[K]);
        if (byWeight) {
          out << "\" data-weight=\"";
          out.num(amount[K], 3);
        }
        out << "\" d=\"M";
        out.num(cx) << ',';
        out.num(cy) << 'L';
        point(a0, radius);
        out << 'A';
        out.num(radius) << ',';
        // Large-arc flag 0 and sweep 1: a petal narrower than 180 degrees runs clockwise from A0
        // to A1.
        out.num(radius) << " 0 0 1 ";
        point(a1, radius);
        out << "Z\"/>\n";
      }
    }
  }
  // The primitive's outline is drawn after the petals, so it lies on top of them.
  s += "<circle class=\"prim\" cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(R) + "\"/>\n";
  if (!small) {
    s += "<text class=\"head\" x=\"" + num(cx) + "\" y=\"" + num(cy - R - 10) + "\" text-anchor=\"middle\">N</text>\n";
    for (double c : ringAt) {
      // Each ring's label sits just right of the centre, above the ring's northern point.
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
      // n counts only data with a strike. The total weight is the sum of the petals' amounts.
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

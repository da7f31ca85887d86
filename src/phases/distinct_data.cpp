#include "phases/distinct_data.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace phases {

namespace {

bool lessDatum(const verify::SlipDatum& a, const verify::SlipDatum& b) {
  if (a.normal != b.normal) return a.normal < b.normal;
  return a.slip < b.slip;
}

bool sameDatum(const verify::SlipDatum& a, const verify::SlipDatum& b) {
  return a.normal == b.normal && a.slip == b.slip;
}

// A row's mass: its count times its field weight, nothing below 0.
double rowMass(const verify::SlipDatum& d) { return std::max(d.weight, 0) * std::max(d.fieldWeight, 0.0); }

// Within a relative 1e-9 of a whole number.
bool whole(double v) { return std::fabs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::fabs(v)); }

// The masses in their common measure (distinct_data.hpp): whole numbers
// where a unit is found, so that masses that differ only by rounding (a
// weight of 3 against three rows) give the same numbers to the last bit.
void inCommonMeasure(std::vector<double>& mass) {
  double smallest = 0.0;
  for (const double m : mass)
    if (m > 0.0 && (smallest == 0.0 || m < smallest)) smallest = m;
  if (smallest == 0.0) return;
  for (int q = 1; q <= kLargestDivision; ++q) {
    const bool found = std::all_of(mass.begin(), mass.end(), [&](double m) { return whole(m / smallest * q); });
    if (!found) continue;
    for (double& m : mass) m = std::round(m / smallest * q);
    return;
  }
  for (double& m : mass) m /= smallest;
}

}  // namespace

DistinctData distinctData(const std::vector<verify::SlipDatum>& rows) {
  DistinctData out;
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lessDatum(rows[a], rows[b]); });
  out.indexOfRow.assign(rows.size(), -1);
  std::vector<double> mass;
  for (int r : order) {
    const verify::SlipDatum& d = rows[r];
    if (out.data.empty() || !sameDatum(out.data.back(), d)) {
      out.data.push_back(d);
      mass.push_back(0.0);
    }
    mass.back() += rowMass(d);
    out.indexOfRow[r] = static_cast<int>(out.data.size()) - 1;
  }
  inCommonMeasure(mass);
  for (std::size_t i = 0; i < out.data.size(); ++i) {
    out.data[i].weight = mass[i] > 0.0 ? 1 : 0;
    out.data[i].fieldWeight = mass[i];
    out.total += mass[i];
  }
  return out;
}

}  // namespace phases

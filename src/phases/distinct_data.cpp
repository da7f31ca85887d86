#include "phases/distinct_data.hpp"

#include <algorithm>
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

}  // namespace

DistinctData distinctData(const std::vector<verify::SlipDatum>& rows) {
  DistinctData out;
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lessDatum(rows[a], rows[b]); });
  out.indexOfRow.assign(rows.size(), -1);
  for (int r : order) {
    const verify::SlipDatum& d = rows[r];
    if (out.data.empty() || !sameDatum(out.data.back(), d)) {
      out.data.push_back(d);
      out.data.back().weight = 0;
    }
    out.data.back().weight += std::max(d.weight, 0);
    out.indexOfRow[r] = static_cast<int>(out.data.size()) - 1;
  }
  int divisor = 0;
  for (const verify::SlipDatum& d : out.data) divisor = std::gcd(divisor, d.weight);
  for (verify::SlipDatum& d : out.data) {
    if (divisor > 1) d.weight /= divisor;
    out.total += d.weight;
  }
  return out;
}

}  // namespace phases

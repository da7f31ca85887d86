#include "verify/slip_misfit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "shared/run_result.hpp"

namespace verify {

namespace {

// cos(deviation) of one datum; 0 (a right angle) for a plane without shear.
inline double slipCosine(const Mat3& a, double R, const SlipDatum& d) {
  const double p1 = dot(a[0], d.normal), p2 = dot(a[1], d.normal), p3 = dot(a[2], d.normal);
  const double q1 = dot(a[0], d.slip), q2 = dot(a[1], d.slip);
  const double sn = dot(d.slip, d.normal);
  const double st = p1 * q1 + R * p2 * q2 - (p1 * p1 + R * p2 * p2) * sn;
  const double u = (1.0 - R) * p1 * p2, v = p1 * p3, w = R * p2 * p3;
  const double tt = u * u + v * v + w * w;
  // Below kWeakShear the direction of the shear is not the data's to give:
  // s . tau / kWeakShear fades the cosine to 0 (a right angle) as the shear
  // vanishes, continuous with s . tau / |tau| at |tau| = kWeakShear.
  // sigma1 - sigma3 of the values 1, R, 0 is 1 for R in [0, 1].
  const double span = R > 1.0 ? R : R < 0.0 ? 1.0 - R : 1.0;
  return std::clamp(st / std::max(std::sqrt(tt), kWeakShear * span), -1.0, 1.0);
}

inline double squaredAngle(double c) {
  const double a = std::acos(c);
  return a * a;
}

}  // namespace

std::vector<SlipDatum> slipData(const RunResult& r) {
  std::vector<SlipDatum> v;
  v.reserve(r.data.size());
  for (const DatumResult& d : r.data) {
    SlipDatum s;
    for (int i = 0; i < 3; ++i) {
      s.normal[i] = d.normal[i];
      s.slip[i] = d.slip[i];
    }
    v.push_back(s);
  }
  return v;
}

double deviation(const StressState& s, const SlipDatum& d) {
  return std::acos(slipCosine(s.axes, s.R, d));
}

SlipMisfit::SlipMisfit(std::vector<SlipDatum> data, std::int32_t IND) : data_(std::move(data)) {
  for (const SlipDatum& d : data_) {
    total_ += d.weight;
    unitWeights_ = unitWeights_ && d.weight == 1;
  }
  IND_ = IND <= 0 || IND > total_ ? total_ : IND;
  cosines_.resize(data_.size());
  weighted_.resize(data_.size());
}

double SlipMisfit::all(const StressState& s) {
  ++evaluations_;
  double sum = 0.0;
  for (const SlipDatum& d : data_) sum += d.weight * squaredAngle(slipCosine(s.axes, s.R, d));
  return sum;
}

double SlipMisfit::operator()(const StressState& s) {
  if (IND_ >= total_) return all(s);
  ++evaluations_;
  const std::size_t n = data_.size();
  double sum = 0.0;
  if (unitWeights_) {
    // The IND smallest deviations are the IND largest cosines.
    for (std::size_t i = 0; i < n; ++i) cosines_[i] = slipCosine(s.axes, s.R, data_[i]);
    const auto keep = cosines_.begin() + IND_;
    std::nth_element(cosines_.begin(), keep - 1, cosines_.end(), std::greater<double>());
    for (auto it = cosines_.begin(); it != keep; ++it) sum += squaredAngle(*it);
    return sum;
  }
  for (std::size_t i = 0; i < n; ++i) weighted_[i] = {slipCosine(s.axes, s.R, data_[i]), data_[i].weight};
  std::sort(weighted_.begin(), weighted_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::int32_t left = IND_;
  for (const auto& [c, w] : weighted_) {
    const std::int32_t take = std::min(left, w);
    sum += take * squaredAngle(c);
    left -= take;
    if (left == 0) break;
  }
  return sum;
}

}  // namespace verify

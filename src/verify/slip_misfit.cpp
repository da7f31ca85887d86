#include "verify/slip_misfit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "shared/run_result.hpp"

namespace verify {

namespace {

// What one orientation of the axes gives a datum, whatever R: the direction
// cosines of the normal (p) and of the slip (q) on the axes, and s . n.
struct Products {
  double p1, p2, p3, q1, q2, sn;
};

inline Products productsOf(const Mat3& a, const SlipDatum& d) {
  return {dot(a[0], d.normal), dot(a[1], d.normal), dot(a[2], d.normal),
          dot(a[0], d.slip),   dot(a[1], d.slip),   dot(d.slip, d.normal)};
}

// cos(deviation) of one datum for R; 0 (a right angle) for a plane without
// shear.
inline double slipCosine(const Products& x, double R) {
  const double p1 = x.p1, p2 = x.p2, p3 = x.p3, q1 = x.q1, q2 = x.q2, sn = x.sn;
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

inline double slipCosine(const Mat3& a, double R, const SlipDatum& d) { return slipCosine(productsOf(a, d), R); }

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
  for (std::size_t i = 0; i < data_.size(); ++i) cosines_[i] = slipCosine(s.axes, s.R, data_[i]);
  return smallestOfCosines();
}

void SlipMisfit::ratios(const Mat3& axes, const double* R, std::size_t count, double* misfits) {
  const std::size_t n = data_.size();
  products_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [p1, p2, p3, q1, q2, sn] = productsOf(axes, data_[i]);
    products_[i] = {p1, p2, p3, q1, q2, sn};
  }
  for (std::size_t k = 0; k < count; ++k) {
    ++evaluations_;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& x = products_[i];
      cosines_[i] = slipCosine(Products{x[0], x[1], x[2], x[3], x[4], x[5]}, R[k]);
    }
    if (IND_ >= total_) {
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i) sum += data_[i].weight * squaredAngle(cosines_[i]);
      misfits[k] = sum;
    } else {
      misfits[k] = smallestOfCosines();
    }
  }
}

// The sum of the IND smallest squared deviations of the cosines in cosines_.
double SlipMisfit::smallestOfCosines() {
  const std::size_t n = data_.size();
  double sum = 0.0;
  if (unitWeights_) {
    // The IND smallest deviations are the IND largest cosines.
    const auto keep = cosines_.begin() + IND_;
    std::nth_element(cosines_.begin(), keep - 1, cosines_.end(), std::greater<double>());
    for (auto it = cosines_.begin(); it != keep; ++it) sum += squaredAngle(*it);
    return sum;
  }
  for (std::size_t i = 0; i < n; ++i) weighted_[i] = {cosines_[i], data_[i].weight};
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

/*
 * For a tensor with principal axes a and values 1, R, 0, computes each striation's cosine to the
 * resolved shear and the shear magnitude, from projections on the axes without forming the tensor.
 * All three public calls go through fitOf, with spanOf normalising the shear. phaseCost sums the
 * weighted deviation and shear-prior terms that the tensor fit minimises.
 */
#include "phases/slip_cosines.hpp"

#include <algorithm>
#include <cmath>

namespace phases {

namespace {

// p_k = a_k . n, q_k = a_k . s:
//   s . tau = p1 q1 + R p2 q2 - (p1^2 + R p2^2)(s . n)
//   |tau|^2 = (1 - R)^2 p1^2 p2^2 + p1^2 p3^2 + R^2 p2^2 p3^2
inline SlipFit fitOf(const verify::Mat3& a, double R, double span, const verify::SlipDatum& d) {
  const double p1 = verify::dot(a[0], d.normal), p2 = verify::dot(a[1], d.normal), p3 = verify::dot(a[2], d.normal);
  const double q1 = verify::dot(a[0], d.slip), q2 = verify::dot(a[1], d.slip);
  const double sn = verify::dot(d.slip, d.normal);
  const double st = p1 * q1 + R * p2 * q2 - (p1 * p1 + R * p2 * p2) * sn;
  const double u = (1.0 - R) * p1 * p2, v = p1 * p3, w = R * p2 * p3;
  const double tau = std::sqrt(u * u + v * v + w * w);
  // The floor kWeakShear·span makes the cosine of a nearly unsheared plane tend to 0, a right
  // angle. The clamp keeps later acos calls in range.
  return {std::clamp(st / std::max(tau, verify::kWeakShear * span), -1.0, 1.0), tau / span};
}

// sigma1 - sigma3 of the values 1, R, 0.
inline double spanOf(double R) { return R > 1.0 ? R : R < 0.0 ? 1.0 - R : 1.0; }

}  // namespace

double slipCosine(const verify::StressState& s, const verify::SlipDatum& d) {
  return fitOf(s.axes, s.R, spanOf(s.R), d).cosine;
}

void slipFits(const verify::StressState& s, const std::vector<verify::SlipDatum>& data, std::vector<SlipFit>& out) {
  out.resize(data.size());
  const double span = spanOf(s.R);
  for (std::size_t i = 0; i < data.size(); ++i) out[i] = fitOf(s.axes, s.R, span, data[i]);
}

double phaseCost(const verify::StressState& s, const std::vector<WeightedDatum>& data, double kappa,
                 const ShearPrior& prior, double* deviationSum) {
  const double span = spanOf(s.R);
  double deviations = 0.0, shear = 0.0;
  for (const WeightedDatum& d : data) {
    const SlipFit f = fitOf(s.axes, s.R, span, d.datum);
    deviations += d.weight * (1.0 - f.cosine);
    // Skipping the call when the prior is off changes nothing, since logShearFactor then returns
    // 0.
    if (prior.on) shear -= d.weight * logShearFactor(f.shear, prior);
  }
  // The deviation sum is written only when asked for; the fit uses it for the concentration.
  if (deviationSum) *deviationSum = deviations;
  return kappa * deviations + shear;
}

}  // namespace phases

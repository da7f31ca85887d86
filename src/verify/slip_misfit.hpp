#pragma once
// The one misfit by which every answer is compared: the sum of the IND
// smallest squared deviations between each datum's observed slip and the
// shear traction the tensor resolves on its plane, in double.
//
//   p_k = a_k . n,  q_k = a_k . s             (n plane normal, s slip, unit)
//   s . tau = p1 q1 + R p2 q2 - (p1^2 + R p2^2)(s . n)
//   |tau|^2 = (1 - R)^2 p1^2 p2^2 + p1^2 p3^2 + R^2 p2^2 p3^2
//   deviation = acos(s . tau / max(|tau|, kWeakShear))  in [0, pi]
//   F = SUM of the IND smallest deviation^2, a datum of weight w counting w times
//
// A plane whose pole lies near a principal axis carries almost no shear, and
// the direction of that little shear turns right round for a turn of the
// tensor of a fraction of a degree: acos(s . tau / |tau|) would jump between 0
// and pi there. Below kWeakShear (of sigma1 - sigma3) the deviation fades
// continuously to a right angle, the deviation of a plane without shear: such
// a datum says nothing of the direction of slip, and no answer can win or
// lose by it. Above kWeakShear the deviation is the angle itself.
//
// |tau|^2 is written as a sum of squares (tau = SUM_i<j (sigma_i - sigma_j)
// p_i p_j (...)), exact to rounding even for planes near a principal plane.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "verify/stress_state.hpp"

struct RunResult;

namespace verify {

// Shear (|tau| / (sigma1 - sigma3), at most 1/2) below which a plane counts
// as carrying too little shear for its direction to be the data's.
inline constexpr double kWeakShear = 0.01;

struct SlipDatum {
  Vec3 normal{};  // unit normal of the plane
  Vec3 slip{};    // unit slip of the hanging wall
  std::int32_t weight = 1;  // times the datum counts (bootstrap resamples)
};

// The data of a run's result: every selected datum, weight 1.
std::vector<SlipDatum> slipData(const RunResult& r);

// Deviation of one datum from the shear traction of the tensor, radians.
double deviation(const StressState& s, const SlipDatum& d);

// The misfit over a fixed data set. Holds scratch space: one evaluator per
// thread.
class SlipMisfit {
 public:
  // IND: the number of smallest deviations summed (at most the total
  // weight; 0 or less, or more than the data, sums them all).
  SlipMisfit(std::vector<SlipDatum> data, std::int32_t IND);
  double operator()(const StressState& s);
  // The misfits of the axes with each of COUNT values R[k], into
  // misfits[k]: each the same number as operator() gives, the products of
  // the axes with each datum computed once for all the R.
  void ratios(const Mat3& axes, const double* R, std::size_t count, double* misfits);
  // The sum over every datum.
  double all(const StressState& s);
  std::int32_t IND() const { return IND_; }
  std::int32_t total() const { return total_; }
  const std::vector<SlipDatum>& data() const { return data_; }
  std::uint64_t evaluations() const { return evaluations_; }

 private:
  std::vector<SlipDatum> data_;
  std::int32_t IND_ = 0;
  std::int32_t total_ = 0;
  bool unitWeights_ = true;
  double smallestOfCosines();
  std::vector<double> cosines_;
  std::vector<std::array<double, 6>> products_;
  std::vector<std::pair<double, std::int32_t>> weighted_;
  std::uint64_t evaluations_ = 0;
};

}  // namespace verify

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
// Weights are real: a datum of weight w adds w deviation^2, and the IND
// smallest are taken by weight (the data summed whole up to a weight of IND,
// the last one in part), so that a whole weight w is the datum repeated w
// times and a weight 0 the datum left out.
//
// A datum whose sense of slip is unknown is a line: its deviation is the
// angle between the line and the shear traction taken as a line,
// min(theta, pi - theta), from acos(|s . tau| / |tau|).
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

#include "verify/lanes.hpp"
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
  // The datum's own weight from the field (a table's weight or quality),
  // which multiplies its count: 1 without weights.
  double fieldWeight = 1.0;
  bool senseKnown = true;  // false: the slip is a line, either way along it
};

// The weight the misfit gives a datum: its count times its field weight.
inline double massOf(const SlipDatum& d) { return d.weight * d.fieldWeight; }

// The data of a run's result: every selected datum, its field weight
// scaled so that the weights add up to the number of data (IND is then a
// share of the weight as it is of the data), each 1 without weights.
std::vector<SlipDatum> slipData(const RunResult& r);

// Deviation of one datum from the shear traction of the tensor, radians.
double deviation(const StressState& s, const SlipDatum& d);

// The misfit over a fixed data set. Holds scratch space: one evaluator per
// thread.
//
// The data are held in an order of their own (by their values), kLanes to a
// block of lanes: the misfit is the same number, to the last bit, whatever
// order the data come in. The IND smallest are found without sorting them
// all: the deviations are counted into bins of equal width, the bins below
// the one that holds the IND-th smallest summed whole, and only that bin's
// data sorted.
class SlipMisfit {
 public:
  // IND: the weight of the smallest deviations summed (at most the total
  // weight; 0 or less, or more than the data, sums them all).
  SlipMisfit(std::vector<SlipDatum> data, std::int32_t IND);
  double operator()(const StressState& s);
  // The misfits of the axes with each of COUNT values R[k], into
  // misfits[k]: each the same number as operator() gives, the products of
  // the axes with each datum computed once for all the R.
  void ratios(const Mat3& axes, const double* R, std::size_t count, double* misfits);
  // For ranking the points of a global sample, and nothing else: the misfit
  // of the axes with each of COUNT values R[k], in single precision, with an
  // arccos good to 7e-5 radians and the bin that holds the IND-th smallest
  // deviation counted at its mean. The same for the same data in any order,
  // on every machine; within a few percent of the misfit.
  void screen(const Mat3& axes, const float* R, std::size_t count, float* values);
  // The sum over every datum.
  double all(const StressState& s);
  std::int32_t IND() const { return IND_; }
  double total() const { return total_; }
  // The data as given (their order kept).
  const std::vector<SlipDatum>& data() const { return data_; }
  std::uint64_t evaluations() const { return evaluations_; }

 private:
  // kLanes data: their normals, slips, s . n and weights, lane by lane.
  struct Block {
    Lanes nx, ny, nz, sx, sy, sz, sn, w;
  };
  // What one orientation of the axes gives kLanes data, whatever R.
  struct Products {
    Lanes p1, p2, p3, q1, q2;
  };
  // The same in four floats for the screen.
  struct ScreenBlock {
    FloatLanes nx, ny, nz, sx, sy, sz, sn, w;
  };
  struct ScreenProducts {
    FloatLanes A, B, X, Y, Z;
  };
  void productsOf(const Mat3& axes);
  // The deviations for R from the products, into deviations_.
  void squaresOf(double R);
  // The sum of the IND smallest squares of deviations_ (or of all of them).
  double smallestSum();

  std::vector<SlipDatum> data_;
  std::int32_t IND_ = 0;
  double keep_ = 0.0;  // the weight summed
  double total_ = 0.0;
  bool trimmed_ = false;  // IND below the total weight
  std::size_t count_ = 0;  // lanes that hold data (the lanes past it weigh 0)
  // Blocks from this one on hold the data of unknown sense (after those
  // of known sense, each group in blocks of its own).
  std::size_t lineBlocks_ = 0, lineScreenBlocks_ = 0;
  std::vector<Block> blocks_;
  std::vector<Products> products_;
  std::vector<Lanes> deviations_;
  std::vector<ScreenBlock> screenBlocks_;
  std::vector<ScreenProducts> screenProducts_;
  std::vector<float> screenSum_;
  std::vector<float> screenWeight_;
  std::vector<double> weights_;
  std::vector<std::uint16_t> binOf_;
  std::vector<double> binSum_;
  std::vector<double> binWeight_;
  std::vector<std::pair<double, double>> pick_;
  std::uint64_t evaluations_ = 0;
};

}  // namespace verify

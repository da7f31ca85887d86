// The linearised confidence of an answer: the cone of a two-dimensional
// normal spread, the signed deviation, and how the cones follow the data
// (exact data, more data, trimmed inliers, outliers the misfit keeps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fault_generator.hpp"
#include "generated_data.hpp"
#include "verify/confidence.hpp"
#include "verify/local_search.hpp"
#include "verify/slip_misfit.hpp"
#include "verify/stress_state.hpp"

using namespace verify;
using namespace verifytest;

namespace {

constexpr double kTurnHalf = 3.14159265358979323846;

// The tensor the misfit of DATA (IND kept) finds near the truth.
StressState fitted(const std::vector<SlipDatum>& data, std::int32_t IND, const StressState& near) {
  SlipMisfit f(data, IND);
  return refine(f, near).state;
}

const faultgen::Tensor kTensor{{30, 60}, {200, 30}, 0.4};

}  // namespace

TEST(ConeHalfAngle, HoldsTheShareOfATwoDimensionalNormalSpread) {
  const double s = 0.05;  // radians
  struct Case {
    double L1, L2, p, expected;
  } cases[] = {
      // Circular: the Rayleigh quantile s sqrt(-2 ln(1 - p)).
      {s * s, s * s, 0.68, s * std::sqrt(-2 * std::log(0.32))},
      {s * s, s * s, 0.95, s * std::sqrt(-2 * std::log(0.05))},
      // Along one direction: the two-sided normal quantile.
      {s * s, 0, 0.68, s * 0.994458},
      {s * s, 0, 0.95, s * 1.959964},
  };
  for (const Case& c : cases) EXPECT_NEAR(coneHalfAngle(c.L1, c.L2, c.p), c.expected, 1e-4 * c.expected);
  // Elongated: against draws of the spread.
  std::mt19937_64 g(7);
  std::normal_distribution<double> z;
  std::vector<double> r;
  for (int i = 0; i < 200000; ++i) r.push_back(std::hypot(0.04 * z(g), 0.01 * z(g)));
  std::sort(r.begin(), r.end());
  EXPECT_NEAR(coneHalfAngle(0.04 * 0.04, 0.01 * 0.01, 0.68), r[136000], 0.01 * r[136000]);
  EXPECT_NEAR(coneHalfAngle(0.04 * 0.04, 0.01 * 0.01, 0.95), r[190000], 0.01 * r[190000]);
  // Wider than a right angle: undetermined.
  EXPECT_TRUE(std::isinf(coneHalfAngle(4.0, 4.0, 0.95)));
}

TEST(SignedDeviation, IsTheDeviationWithTheSideOfTheShearStress) {
  const StressState s = truthOf(kTensor);
  for (const SlipDatum& d : exactData(kTensor, 20, 3, 15)) {
    const double t = signedDeviation(s, d);
    EXPECT_NEAR(std::fabs(t), deviation(s, d), 1e-9);
    // The slip turned about the normal by a small angle turns the signed
    // deviation by as much.
    const double a = 0.01;
    SlipDatum turned = d;
    const Vec3 side = cross(d.normal, d.slip);
    for (int i = 0; i < 3; ++i) turned.slip[i] = std::cos(a) * d.slip[i] + std::sin(a) * side[i];
    double change = signedDeviation(s, turned) - t;
    if (change > kTurnHalf) change -= 2 * kTurnHalf;
    if (change < -kTurnHalf) change += 2 * kTurnHalf;
    EXPECT_NEAR(std::fabs(change), a, 1e-9);
  }
}

TEST(LinearisedConfidence, FollowsTheSpreadAndTheNumberOfData) {
  const StressState truth = truthOf(kTensor);
  // Exact data: the answer is known within rounding.
  const std::vector<SlipDatum> exact = exactData(kTensor, 30, 5, 0);
  const Confidence e = linearisedConfidence(exact, 30, fitted(exact, 30, truth));
  EXPECT_EQ(e.method, "linearised");
  for (int k = 0; k < 3; ++k) EXPECT_LT(e.cone95Deg[k], 0.1);
  EXPECT_LT(e.R95[1] - e.R95[0], 0.01);

  // Four times the data, half the cones; the 95 % cone beyond the 68 % one.
  const std::vector<SlipDatum> few = exactData(kTensor, 40, 11, 8), many = exactData(kTensor, 160, 11, 8);
  const StressState fewFit = fitted(few, 40, truth);
  const Confidence a = linearisedConfidence(few, 40, fewFit);
  const Confidence b = linearisedConfidence(many, 160, fitted(many, 160, truth));
  EXPECT_NEAR(a.spreadDeg, 8, 2.5);
  EXPECT_EQ(a.trimmingFactor, 1.0);
  EXPECT_EQ(a.pullingData, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(a.cone95Deg[k], a.cone68Deg[k]);
    EXPECT_NEAR(a.cone68Deg[k] / b.cone68Deg[k], 2.0, 0.7) << k;
  }
  EXPECT_LT(a.R95[0], a.R68[0]);
  EXPECT_LT(a.R68[0], fewFit.R);
  EXPECT_GT(a.R68[1], fewFit.R);
  EXPECT_GT(a.R95[1], a.R68[1]);
}

TEST(LinearisedConfidence, TrimmedInliersWidenAndKeptOutliersPull) {
  const StressState truth = truthOf(kTensor);
  // A tenth of clean data left out of the misfit: the trimmed estimator
  // varies more than the fit of them all.
  const std::vector<SlipDatum> clean = exactData(kTensor, 60, 21, 8);
  const Confidence all = linearisedConfidence(clean, 60, fitted(clean, 60, truth));
  const Confidence trimmed = linearisedConfidence(clean, 54, fitted(clean, 54, truth));
  EXPECT_GT(trimmed.trimmingFactor, 1.3);
  for (int k = 0; k < 3; ++k) EXPECT_GT(trimmed.cone68Deg[k], all.cone68Deg[k]) << k;

  // Outliers the misfit keeps: counted, their pull measured and held by
  // the cones.
  const std::vector<SlipDatum> mixed = exactData(kTensor, 60, 23, 8, 0.15);
  const StressState pulled = fitted(mixed, 60, truth);
  const Confidence c = linearisedConfidence(mixed, 60, pulled);
  EXPECT_GT(c.pullingData, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(c.pullDeg[k], 1.0) << k;
    EXPECT_GE(c.cone95Deg[k], c.pullDeg[k]) << k;
  }
  // Trimmed to leave them out, the same data pull nothing.
  const Confidence left = linearisedConfidence(mixed, 51, fitted(mixed, 51, truth));
  EXPECT_EQ(left.pullingData, 0);
}

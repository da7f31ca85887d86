// The field's weights and the data of unknown sense in the answer's misfit:
// a whole weight is the datum repeated, weight 0 the datum left out, a
// common factor of the weights nothing; a line deviates by
// min(theta, pi - theta).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "generated_data.hpp"
#include "shared/run_result.hpp"
#include "verify/confidence.hpp"
#include "verify/global_search.hpp"
#include "verify/verification_search.hpp"

namespace field_weights_test {

using namespace verify;
using verifytest::exactData;

const faultgen::Tensor kWeighedSite{{120, 30}, {300, 60}, 0.1};

// A few tensors of every kind: the sample's orientations with several R.
std::vector<StressState> weighedTensors() {
  std::vector<StressState> out;
  for (std::int32_t i = 3; i < 40; i += 6)
    for (double R : {0.05, 0.4, 0.9}) out.push_back({sampleOrientation(i), R});
  return out;
}

// The field weight of each datum in place of a count: the table's rows.
TEST(FieldWeights, AWholeWeightIsTheRowRepeatedAndWeightZeroTheRowLeftOut) {
  const auto data = exactData(kWeighedSite, 16, 3, 12.0, 0.15);
  std::vector<SlipDatum> weighted, repeated;
  for (std::size_t i = 0; i < data.size(); ++i) {
    SlipDatum w = data[i];
    w.fieldWeight = static_cast<double>(i % 4);  // 0 to 3: left out to three times
    weighted.push_back(w);
    for (int k = 0; k < static_cast<int>(i % 4); ++k) repeated.push_back(data[i]);
  }
  // 24 in all: every one kept, or a trimmed share of them.
  for (std::int32_t IND : {0, 19, 7}) {
    SlipMisfit a(weighted, IND), b(repeated, IND);
    for (const StressState& s : weighedTensors()) {
      EXPECT_NEAR(a(s), b(s), 1e-12 * (1.0 + b(s))) << "IND " << IND << " R " << s.R;
      EXPECT_NEAR(a.all(s), b.all(s), 1e-12 * (1.0 + b.all(s)));
    }
    EXPECT_EQ(a.IND(), b.IND());
  }
  // The same function: a refinement from the same start ends at the same minimum.
  SlipMisfit a(weighted, 19), b(repeated, 19);
  const StressState start = verifytest::truthOf(kWeighedSite);
  const StressState x = refine(a, start).state, y = refine(b, start).state;
  EXPECT_LT(tensorDistance(x, y), 1e-3);
}

// A datum weighs in part where the trimming ends within its weight.
TEST(FieldWeights, TheTrimmingTakesTheLastDatumInPart) {
  const auto data = exactData(kWeighedSite, 3, 9, 20.0);
  const StressState s{sampleOrientation(5), 0.5};
  std::vector<double> sq;
  for (const SlipDatum& d : data) sq.push_back(deviation(s, d) * deviation(s, d));
  std::vector<SlipDatum> halves = data;
  for (SlipDatum& d : halves) d.fieldWeight = 0.5;
  std::sort(sq.begin(), sq.end());
  // A weight of 1.25 of 1.5: the two best halves and half the third.
  SlipMisfit f(halves, 0);
  EXPECT_NEAR(f(s), 0.5 * (sq[0] + sq[1] + sq[2]), 1e-15);
  std::vector<SlipDatum> twice = data;
  for (SlipDatum& d : twice) d.fieldWeight = 2.0;
  SlipMisfit g(twice, 5);  // 5 of 6: the two best whole, the third once
  EXPECT_NEAR(g(s), 2.0 * (sq[0] + sq[1]) + sq[2], 1e-15);
}

// The run's data: the table's weights scaled to add up to the data's number.
TEST(FieldWeights, ACommonFactorChangesNothing) {
  const auto data = exactData(kWeighedSite, 20, 11, 10.0, 0.1);
  RunResult r, scaled;
  for (std::size_t i = 0; i < data.size(); ++i) {
    DatumResult d;
    for (int k = 0; k < 3; ++k) {
      d.normal[k] = static_cast<float>(data[i].normal[k]);
      d.slip[k] = static_cast<float>(data[i].slip[k]);
    }
    d.weight = 1.0 + static_cast<double>(i % 4);
    r.data.push_back(d);
    d.weight *= 3.7;
    scaled.data.push_back(d);
  }
  const auto a = slipData(r), b = slipData(scaled);
  double total = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].fieldWeight, b[i].fieldWeight, 1e-14);
    total += a[i].fieldWeight;
  }
  EXPECT_NEAR(total, 20.0, 1e-12);
  SlipMisfit f(a, 15), g(b, 15);
  for (const StressState& s : weighedTensors()) EXPECT_NEAR(f(s), g(s), 1e-12 * (1.0 + f(s)));
  // Unweighted data keep their weights of 1 exactly.
  for (DatumResult& d : r.data) d.weight = 1.0;
  for (const SlipDatum& d : slipData(r)) EXPECT_EQ(d.fieldWeight, 1.0);
}

// The screen ranks weighted data as the misfit does: within a few percent.
TEST(FieldWeights, TheScreenFollowsTheWeightedMisfit) {
  auto data = exactData(kWeighedSite, 30, 21, 10.0, 0.1);
  for (std::size_t i = 0; i < data.size(); ++i) data[i].fieldWeight = 0.25 * static_cast<double>(1 + i % 4);
  for (std::int32_t IND : {0, 12}) {
    SlipMisfit f(data, IND);
    for (const StressState& s : weighedTensors()) {
      const float R = static_cast<float>(s.R);
      float v = 0.0f;
      f.screen(s.axes, &R, 1, &v);
      EXPECT_NEAR(v, f(s), 0.05 * f(s) + 1e-3) << "IND " << IND;
    }
  }
}

TEST(UnknownSense, ALineDeviatesByTheSmallerAngleEitherWay) {
  const auto data = exactData(kWeighedSite, 24, 7, 25.0, 0.3);
  std::vector<SlipDatum> lines = data, flipped = data;
  for (std::size_t i = 0; i < data.size(); ++i) {
    lines[i].senseKnown = flipped[i].senseKnown = false;
    for (double& x : flipped[i].slip) x = -x;
  }
  // Half the data lines, half known: the lines in blocks of their own.
  std::vector<SlipDatum> mixed = data;
  for (std::size_t i = 0; i < data.size(); i += 2) mixed[i].senseKnown = false;
  for (std::int32_t IND : {0, 17}) {
    SlipMisfit f(lines, IND), g(flipped, IND), m(mixed, IND);
    for (const StressState& s : weighedTensors()) {
      std::vector<double> sq, mixedSq;
      for (std::size_t i = 0; i < data.size(); ++i) {
        const double t = deviation(s, data[i]);
        const double line = std::min(t, std::numbers::pi - t);
        EXPECT_NEAR(deviation(s, lines[i]), line, 1e-12);
        sq.push_back(line * line);
        mixedSq.push_back(i % 2 ? t * t : line * line);
      }
      std::sort(sq.begin(), sq.end());
      std::sort(mixedSq.begin(), mixedSq.end());
      const std::size_t n = IND > 0 ? static_cast<std::size_t>(IND) : sq.size();
      double sum = 0.0, mixedSum = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        sum += sq[i];
        mixedSum += mixedSq[i];
      }
      EXPECT_NEAR(f(s), sum, 1e-12 * (1.0 + sum));
      EXPECT_EQ(f(s), g(s));
      EXPECT_NEAR(m(s), mixedSum, 1e-12 * (1.0 + mixedSum));
      const float R = static_cast<float>(s.R);
      float v = 0.0f;
      m.screen(s.axes, &R, 1, &v);
      EXPECT_NEAR(v, m(s), 0.05 * m(s) + 1e-3);
    }
  }
}

// Lines alone cannot tell S from -S: both give the same misfit, and the
// confidence takes each line the way the tensor's shear goes.
TEST(UnknownSense, LinesAloneFitTheOppositeTensorAsWell) {
  auto data = exactData(kWeighedSite, 30, 5, 8.0);
  for (SlipDatum& d : data) d.senseKnown = false;
  SlipMisfit f(data, 0);
  const StressState s = verifytest::truthOf(kWeighedSite);
  const StressState o = canonical(StressState{{s.axes[2], s.axes[1], s.axes[0]}, 1.0 - s.R});
  EXPECT_NEAR(f(s), f(o), 1e-9);
  const Confidence c = linearisedConfidence(data, 30, s);
  for (int k = 0; k < 3; ++k) EXPECT_LT(c.cone95Deg[k], 30.0) << "sigma" << k + 1;
  EXPECT_NEAR(c.spreadDeg, 8.0, 4.0);
}

}  // namespace field_weights_test

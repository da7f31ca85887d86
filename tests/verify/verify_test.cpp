// The verification search's pieces: the misfit against a direct evaluation
// of the shear traction, the tensor's forms, the global sample's coverage,
// the local refinement on exact data, the bootstrap's determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>
#include <thread>
#include <system_error>
#include <functional>

#include "fault_generator.hpp"
#include "generated_data.hpp"
#include "shared/run_result.hpp"
#include "verify/bootstrap.hpp"
#include "verify/fast_acos.hpp"
#include "verify/global_search.hpp"
#include "verify/local_search.hpp"
#include "verify/plane_spread.hpp"
#include "verify/slip_misfit.hpp"
#include "verify/stress_state.hpp"
#include "verify/trust.hpp"
#include "verify/verification_search.hpp"

using namespace verify;
using namespace verifytest;

namespace {

constexpr double PI = 3.14159265358979323846;

// Deviation written out: t = T n, tau = t - (t.n) n, acos(s.tau/|tau|).
double directDeviation(const StressState& st, const SlipDatum& d) {
  const Mat3 T = reducedTensor(st);
  Vec3 t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i] += T[i][j] * d.normal[j];
  const double tn = dot(t, d.normal);
  Vec3 tau;
  for (int i = 0; i < 3; ++i) tau[i] = t[i] - tn * d.normal[i];
  // A shear weaker than kWeakShear (sigma1 - sigma3 = the largest of 1, R, 0
  // less the smallest) fades to a right angle.
  const double span = std::max({1.0, st.R, 0.0}) - std::min({1.0, st.R, 0.0});
  const double len = std::max(std::sqrt(dot(tau, tau)), kWeakShear * span);
  return std::acos(std::clamp(dot(d.slip, tau) / len, -1.0, 1.0));
}

double worstAxisDeg(const StressState& a, const StressState& b) {
  double w = 0;
  for (int k = 0; k < 3; ++k) w = std::max(w, lineAngleDeg(a.axes[k], b.axes[k]));
  return w;
}

const faultgen::Tensor kOblique{{120, 30}, {300, 60}, 0.1};
const faultgen::Tensor kNormal{{250, 82}, {340, 0}, 0.3};

}  // namespace

TEST(SlipMisfit, EqualsTheDirectShearDeviationForAnyR) {
  const auto data = exactData(kNormal, 40, 3, 8.0);
  for (double R : {-0.7, 0.0, 0.3, 1.0, 2.5}) {
    for (std::int32_t i : {1, 17, 333}) {
      const StressState s{sampleOrientation(i), R};
      std::vector<double> dev;
      for (const SlipDatum& d : data) {
        dev.push_back(directDeviation(s, d));
        EXPECT_NEAR(deviation(s, d), dev.back(), 1e-9);
      }
      std::sort(dev.begin(), dev.end());
      for (std::int32_t IND : {1, 25, 40}) {
        double sum = 0;
        for (std::int32_t r = 0; r < IND; ++r) sum += dev[r] * dev[r];
        SlipMisfit f(data, IND);
        EXPECT_NEAR(f(s), sum, 1e-9 * (1 + sum)) << "R " << R << " IND " << IND;
      }
    }
  }
}

TEST(SlipMisfit, APlaneWithoutShearDeviatesByARightAngle) {
  // The plane normal to sigma 1 carries no shear.
  const StressState s = truthOf(kNormal);
  SlipDatum d;
  d.normal = s.axes[0];
  d.slip = s.axes[1];
  EXPECT_NEAR(deviation(s, d), PI / 2, 1e-12);
  SlipMisfit f({d}, 1);
  EXPECT_NEAR(f(s), PI * PI / 4, 1e-12);
}

// A pole next to a principal axis: the little shear there turns right round
// for a turn of the tensor of a fraction of a degree, but the deviation fades
// to a right angle as the shear vanishes, so that such a turn changes the
// misfit by almost nothing, and the deviation is continuous across the weak
// shear's bound.
TEST(SlipMisfit, NoJumpNearAPrincipalAxis) {
  const StressState s = truthOf(kNormal);
  auto near = [&](double angle) {
    SlipDatum d;
    for (int i = 0; i < 3; ++i) d.normal[i] = std::cos(angle) * s.axes[2][i] + std::sin(angle) * s.axes[0][i];
    d.slip = s.axes[1];
    return d;
  };
  const auto data = exactData(kNormal, 30, 4, 5.0);
  for (double angle : {2e-8, 1e-6, 1e-4}) {
    std::vector<SlipDatum> set = data;
    set.push_back(near(angle));
    SlipMisfit f(set, 0);
    const double base = f(s);
    for (int axis = 0; axis < 3; ++axis) {
      Vec3 w{};
      w[axis] = 1e-6;
      const StressState turned{rotated(s.axes, w), s.R};
      EXPECT_LT(std::fabs(f(turned) - base), 0.01 * base) << "pole " << angle << " rad from sigma3, turn " << axis;
    }
  }
  // Across the bound: the deviation of planes whose shear goes from just
  // above to just below kWeakShear changes by little.
  double last = -1;
  for (double angle = 0.005; angle < 0.03; angle += 0.0005) {
    const double dev = deviation(s, near(angle));
    if (last >= 0) {
      EXPECT_LT(std::fabs(dev - last), 0.05) << angle;
    }
    last = dev;
  }
}

// The grid's evaluation of one orientation for many R gives the very numbers
// of one evaluation per tensor, weighted or not, all data kept or not.
TEST(SlipMisfit, ManyRatiosOfOneOrientationAreTheSameNumbers) {
  auto data = exactData(kNormal, 25, 6, 7.0);
  const double R[] = {-0.4, 0.05, 0.35, 0.95, 1.6};
  for (int weighted = 0; weighted < 2; ++weighted) {
    if (weighted) data[3].weight = 3;
    for (std::int32_t IND : {20, 0}) {
      SlipMisfit f(data, IND);
      double many[std::size(R)];
      f.ratios(sampleOrientation(9), R, std::size(R), many);
      for (std::size_t k = 0; k < std::size(R); ++k) {
        EXPECT_EQ(many[k], f(StressState{sampleOrientation(9), R[k]})) << "R " << R[k] << " IND " << IND;
      }
    }
  }
}

TEST(SlipMisfit, AWeightCountsAsRepeatedData) {
  const auto data = exactData(kNormal, 12, 5, 10.0);
  std::vector<SlipDatum> weighted, repeated;
  for (std::size_t i = 0; i < data.size(); ++i) {
    SlipDatum w = data[i];
    w.weight = static_cast<std::int32_t>(i % 3);  // 0, 1 or 2 times
    if (w.weight > 0) weighted.push_back(w);
    for (int k = 0; k < w.weight; ++k) repeated.push_back(data[i]);
  }
  const StressState s{sampleOrientation(7), 0.4};
  for (std::int32_t IND : {3, 8, 0}) {
    SlipMisfit a(weighted, IND), b(repeated, IND);
    EXPECT_NEAR(a(s), b(s), 1e-12) << "IND " << IND;
  }
}

TEST(FastAcos, WithinAFewUnitsInTheLastPlaceOfTheLibraryAndTheSameInEveryLane) {
  std::vector<double> x = {-1.0, -0.5, -0.0, 0.0, 0.5, 1.0, std::nextafter(1.0, 0.0), std::nextafter(-1.0, 0.0),
                           std::nextafter(0.5, 1.0), std::nextafter(0.5, 0.0), 1e-300, -1e-300};
  for (int i = -200000; i <= 200000; ++i) x.push_back(i / 200000.0);
  for (int e = 1; e <= 52; ++e) {
    x.push_back(1.0 - std::ldexp(1.0, -e));
    x.push_back(-1.0 + std::ldexp(1.0, -e));
  }
  double worst = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double exact = std::acos(x[i]), fast = fastAcos(x[i]);
    worst = std::max(worst, exact == 0 ? std::fabs(fast) : std::fabs(fast - exact) / exact);
    const Lanes lanes = fastAcos(Lanes{x[i], x[(i + 1) % x.size()]});
    EXPECT_EQ(0, std::memcmp(&lanes[0], &fast, sizeof fast)) << x[i];
  }
  EXPECT_LT(worst, 1e-15);
  EXPECT_EQ(fastAcos(1.0), 0.0);
  EXPECT_EQ(fastAcos(-1.0), PI);
}

// The misfit and the verification search do not depend on the order in
// which the data come: the same data shuffled give the same bits.
TEST(SlipMisfit, TheSameDataInAnyOrderGiveTheSameBits) {
  auto data = exactData(kOblique, 38, 11, 8.0);
  for (std::size_t i = 0; i < data.size(); i += 5) data[i].slip = {-data[i].slip[0], -data[i].slip[1], -data[i].slip[2]};
  auto shuffled = data;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  auto twice = data;
  twice.insert(twice.end(), data.begin(), data.end());
  auto twiceShuffled = twice;
  std::shuffle(twiceShuffled.begin(), twiceShuffled.end(), std::mt19937(6));
  for (std::int32_t IND : {30, 0}) {
    SlipMisfit a(data, IND), b(shuffled, IND);
    const StressState s{sampleOrientation(5), 0.2};
    EXPECT_EQ(a(s), b(s));
    EXPECT_EQ(a.all(s), b.all(s));
    const Verification va = verificationSearch(a, {}), vb = verificationSearch(b, {});
    ASSERT_EQ(va.minima.size(), vb.minima.size()) << IND;
    for (std::size_t i = 0; i < va.minima.size(); ++i) {
      EXPECT_EQ(va.minima[i].misfit, vb.minima[i].misfit);
      EXPECT_EQ(va.minima[i].state.R, vb.minima[i].state.R);
      EXPECT_EQ(va.minima[i].state.axes, vb.minima[i].state.axes);
    }
  }
  // Written twice: each datum counts twice, whatever the order.
  SlipMisfit c(twice, 60), d(twiceShuffled, 60);
  const Verification vc = verificationSearch(c, {}), vd = verificationSearch(d, {});
  ASSERT_EQ(vc.minima.size(), vd.minima.size());
  for (std::size_t i = 0; i < vc.minima.size(); ++i) EXPECT_EQ(vc.minima[i].misfit, vd.minima[i].misfit);
}

TEST(StressState, CanonicalFormIsTheSameTensorWithRInZeroOne) {
  for (double R : {-3.0, -0.2, 0.0, 0.45, 1.0, 1.7, 40.0}) {
    const StressState s{sampleOrientation(11), R};
    const StressState c = canonical(s);
    EXPECT_GE(c.R, 0.0);
    EXPECT_LE(c.R, 1.0);
    EXPECT_NEAR(dot(cross(c.axes[0], c.axes[1]), c.axes[2]), 1.0, 1e-12);
    // Same shear direction on every plane.
    for (const SlipDatum& d : exactData(kNormal, 10, 2))
      EXPECT_NEAR(deviation(s, d), deviation(c, d), 1e-7) << "R " << R;
  }
  // R above 1: sigma 1 and 2 exchange, R' = 1/R.
  const StressState s{sampleOrientation(11), 4.0};
  EXPECT_NEAR(canonical(s).R, 0.25, 1e-15);
  EXPECT_NEAR(lineAngleDeg(canonical(s).axes[0], s.axes[1]), 0.0, 1e-5);
}

TEST(StressState, BlockHoldsTheAxesValuesAndEulerAnglesOfTheTensor) {
  const StressState s = canonical(truthOf({{75, 50}, {200, 25}, 0.9}));
  const TensorBlock b = toBlock(s, 0.5, 0.7);
  // The program's rotation matrix of the Euler angles has the axes as rows.
  const double c1 = std::cos(b.PSI), s1 = std::sin(b.PSI), c2 = std::cos(b.TETA), s2 = std::sin(b.TETA),
               c3 = std::cos(b.PHI), s3 = std::sin(b.PHI);
  const Mat3 A = {{{c1 * c3 - s1 * s3 * c2, s1 * c3 + c1 * s3 * c2, s2 * s3},
                   {-(c1 * s3 + s1 * c3 * c2), c1 * c3 * c2 - s1 * s3, s2 * c3},
                   {s1 * s2, -c1 * s2, c2}}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_LT(lineAngleDeg(A[k], s.axes[k]), 1e-4);
    EXPECT_LE(b.axes[k][2], 0.0f);
    const faultgen::Vec3 v = faultgen::lineVector(b.sigma[k].azimuth, b.sigma[k].plunge);
    EXPECT_LT(lineAngleDeg({v.x, v.y, v.z}, s.axes[k]), 1e-4);
  }
  EXPECT_FLOAT_EQ(b.sigma[0].value, (2.0f - b.ratio) / 3.0f);
  EXPECT_NEAR(b.T[0][0] + b.T[1][1] + b.T[2][2], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(b.misfitBest, 0.5f);
  // And back.
  const StressState back = fromBlock(b);
  EXPECT_LT(worstAxisDeg(back, s), 1e-4);
  EXPECT_NEAR(back.R, s.R, 1e-6);
}

TEST(PlaneSpread, EigenvaluesOfTheNormalsOrientationTensor) {
  EXPECT_NEAR(symmetricEigenvalues({{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}}})[0], 5.0, 1e-12);
  const auto e = symmetricEigenvalues({{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}}});
  EXPECT_NEAR(e[1], 3.0, 1e-12);
  EXPECT_NEAR(e[2], 1.0, 1e-12);
  // Parallel planes: 1, 0, 0; planes spread over all orientations: near 1/3 each.
  SlipDatum d;
  d.normal = {0.6, 0, -0.8};
  EXPECT_NEAR(normalEigenvalues({d, d, d})[0], 1.0, 1e-12);
  std::vector<SlipDatum> spread;
  for (std::int32_t i = 1; i <= 500; ++i) spread.push_back({sampleOrientation(i)[0], {}, 1});
  const auto l = normalEigenvalues(spread);
  EXPECT_LT(l[0], 0.4);
  EXPECT_GT(l[2], 0.28);
}

TEST(GlobalSample, CoversEveryOrientationWithinItsSpacing) {
  // Any tensor has a sample point near it: the frame set is judged by the
  // worst of many random frames (as lines, so the sign of each axis is free).
  GlobalOptions o;
  std::vector<Mat3> frames;
  for (std::int32_t i = 1; i <= o.orientations; ++i) frames.push_back(sampleOrientation(i));
  faultgen::Random g(42);
  double worst = 0;
  for (int n = 0; n < 200; ++n) {
    const double u1 = g.uniform(), u2 = g.uniform(), u3 = g.uniform();
    const Mat3 f = quaternionFrame({std::sqrt(1 - u1) * std::sin(2 * PI * u2), std::sqrt(1 - u1) * std::cos(2 * PI * u2),
                                    std::sqrt(u1) * std::sin(2 * PI * u3), std::sqrt(u1) * std::cos(2 * PI * u3)});
    double best = 180;
    for (const Mat3& s : frames) {
      double w = 0;
      for (int k = 0; k < 3; ++k) w = std::max(w, lineAngleDeg(f[k], s[k]));
      best = std::min(best, w);
    }
    worst = std::max(worst, best);
  }
  // About 22 degrees at worst over many more frames; a refinement from the
  // nearest sample point reaches the minimum of any set that determines it.
  EXPECT_LT(worst, 20.0);
}

TEST(GlobalSample, TheScreenRanksAsTheMisfitDoes) {
  // The screen is the misfit to within a few percent, trimmed or not, with
  // weights: far less than the misfit changes between sample points.
  std::vector<SlipDatum> data = exactData(kOblique, 60, 3, 8);
  for (std::size_t i = 0; i < data.size(); i += 7) data[i].weight = 3;
  faultgen::Random g(5);
  for (const std::int32_t IND : {0, 50}) {
    SlipMisfit f(data, IND);
    const float R[] = {0.05f, 0.3f, 0.7f, 0.95f};
    for (std::int32_t i = 1; i <= 40; ++i) {
      const Mat3 axes = sampleOrientation(i * 7);
      float screened[4];
      f.screen(axes, R, 4, screened);
      for (int k = 0; k < 4; ++k) {
        const double F = f({axes, R[k]});
        EXPECT_NEAR(screened[k], F, 0.06 * F + 1e-3) << "IND " << IND << " frame " << i << " R " << R[k];
      }
    }
    // At the truth the misfit is small and the screen says so.
    float atTruth;
    const float R0 = static_cast<float>(kOblique.R);
    f.screen(truthOf(kOblique).axes, &R0, 1, &atTruth);
    EXPECT_LT(atTruth, 0.05 * f({truthOf(kOblique).axes, 0.95}));
  }
}

TEST(LocalSearch, ReachesTheTruthOfExactDataFromTenDegreesAway) {
  for (const faultgen::Tensor& t : {kOblique, kNormal}) {
    const StressState truth = truthOf(t);
    SlipMisfit f(exactData(t, 30, 9), 30);
    StressState start = truth;
    start.axes = rotated(truth.axes, {0.12, -0.08, 0.1});
    start.R = t.R + 0.08;
    const LocalMinimum m = refine(f, start);
    EXPECT_LT(worstAxisDeg(m.state, truth), 0.01);
    EXPECT_NEAR(m.state.R, t.R, 1e-4);
    EXPECT_LT(m.misfit, 1e-8);
  }
}

TEST(VerificationSearch, FindsTheTruthFromTheSampleAlone) {
  // The oblique tensor with a low R: its valley stops the four-stage search.
  const StressState truth = truthOf(kOblique);
  SlipMisfit f(exactData(kOblique, 25, 4), 25);
  const Verification v = verificationSearch(f, {});
  ASSERT_FALSE(v.minima.empty());
  EXPECT_LT(worstAxisDeg(v.minima.front().state, truth), 0.01);
  EXPECT_NEAR(v.minima.front().state.R, kOblique.R, 1e-4);
  for (std::size_t i = 1; i < v.minima.size(); ++i) {
    EXPECT_GE(v.minima[i].misfit, v.minima[i - 1].misfit);
    EXPECT_GE(tensorDistance(v.minima[i].state, v.minima.front().state), VerificationOptions{}.same);
  }
}

TEST(VerificationSearch, MissesNoMinimumThatADenseSearchFindsWithinTheAlternativesLimit) {
  // Few noisy data with outliers: the misfit has distinct minima within
  // 9.49 s^2 of the best. A search of the sample forty times as dense, with
  // eight times as many starts, finds no minimum within that limit that the
  // recommended search misses.
  faultgen::Options go;
  go.count = 30;
  go.seed = 117;
  go.noiseDeg = 15;
  go.outlierShare = 0.2;
  std::vector<SlipDatum> data;
  for (const faultgen::FaultDatum& d : faultgen::generate(kOblique, go)) data.push_back({fromGen(d.normal), fromGen(d.slip)});
  SlipMisfit f(data, 24);
  const Verification v = verificationSearch(f, {});
  VerificationOptions dense;
  dense.global.orientations = 20000;
  dense.global.ratios = 20;
  dense.global.candidates = 64;
  dense.joins = 0;  // every start refined to its end
  const Verification w = verificationSearch(f, {}, dense);
  const double best = std::min(v.minima.front().misfit, w.minima.front().misfit);
  const double limit = best + 9.49 * best / (f.IND() - 4);
  int within = 0;
  for (const LocalMinimum& m : w.minima) {
    if (m.misfit > limit) continue;
    ++within;
    const bool found = std::any_of(v.minima.begin(), v.minima.end(), [&](const LocalMinimum& k) {
      return tensorDistance(k.state, m.state) < VerificationOptions{}.same;
    });
    EXPECT_TRUE(found) << "a minimum of misfit " << m.misfit << " (best " << best << ", limit " << limit << ")";
  }
  EXPECT_GE(within, 2);
  EXPECT_NEAR(v.minima.front().misfit, best, 1e-9 * (1 + best));
}

TEST(Bootstrap, SameResultWithOneOrTwoThreadsAndSeedDependent) {
  const auto data = exactData(kNormal, 25, 6, 5.0);
  const StressState start = truthOf(kNormal);
  BootstrapOptions o;
  o.resamples = 24;
  o.seed = 7;
  o.threads = 1;
  const BootstrapSummary one = bootstrap(data, start, o);
  o.threads = 2;
  const BootstrapSummary two = bootstrap(data, start, o);
  ASSERT_EQ(one.samples.size(), 24u);
  ASSERT_EQ(two.samples.size(), 24u);
  for (std::size_t i = 0; i < one.samples.size(); ++i) {
    EXPECT_EQ(one.samples[i].R, two.samples[i].R) << i;
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(one.samples[i].axes[k][j], two.samples[i].axes[k][j]);
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(one.cone68Deg[k], two.cone68Deg[k]);
  EXPECT_EQ(one.R95[1], two.R95[1]);
  EXPECT_LE(one.cone68Deg[0], one.cone95Deg[0]);
  EXPECT_LE(one.R95[0], one.R68[0]);
  EXPECT_LE(one.R68[1], one.R95[1]);
  // Threads the system refuses, at once or after one: the others draw
  // their resamples, to the same numbers.
  for (const int given : {0, 1}) {
    int started = 0;
    o.threads = 3;
    o.startThread = [&](std::function<void()> work) {
      if (started++ >= given) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      return std::thread(std::move(work));
    };
    const BootstrapSummary refused = bootstrap(data, start, o);
    ASSERT_EQ(refused.samples.size(), 24u);
    for (std::size_t i = 0; i < one.samples.size(); ++i) EXPECT_EQ(refused.samples[i].R, one.samples[i].R) << i;
    EXPECT_EQ(refused.cone95Deg[2], one.cone95Deg[2]);
  }
  o.startThread = nullptr;
  o.seed = 8;
  const BootstrapSummary other = bootstrap(data, start, o);
  EXPECT_NE(other.samples[0].R, one.samples[0].R);
  // Each resample draws as many data as there are, with replacement.
  std::int32_t total = 0;
  for (const SlipDatum& d : resample(data, 7, 3)) total += d.weight;
  EXPECT_EQ(total, 25);
  EXPECT_LT(resample(data, 7, 3).size(), data.size());
}

TEST(Bootstrap, EachResampleIsTrimmedAsTheRunIs) {
  // IND = POURC x N / 100 (integer division), at least 5 where N allows.
  const std::int32_t table[][3] = {{30, 80, 24}, {300, 90, 270}, {25, 100, 25}, {7, 50, 5}, {3, 10, 3}, {99, 1, 5}};
  for (const auto& [N, POURC, IND] : table) EXPECT_EQ(trimmedCount(N, POURC), IND) << N << " " << POURC;
  // Every selected datum is resampled; a fifth of them are outliers (slip
  // reversed), which the run's trimming leaves out of each resample's misfit
  // and which the untrimmed misfit follows.
  auto data = exactData(kNormal, 30, 8, 3.0);
  for (std::size_t i = 0; i < data.size(); i += 5) data[i].slip = {-data[i].slip[0], -data[i].slip[1], -data[i].slip[2]};
  const StressState truth = truthOf(kNormal);
  BootstrapOptions o;
  o.resamples = 40;
  o.seed = 3;
  o.keepPercent = 75;
  const BootstrapSummary trimmed = bootstrap(data, truth, o);
  EXPECT_EQ(trimmed.data, 30);
  o.keepPercent = 100;
  const BootstrapSummary all = bootstrap(data, truth, o);
  for (int k = 0; k < 3; ++k) {
    EXPECT_LT(trimmed.cone68Deg[k], 5.0) << k;
    EXPECT_LT(trimmed.cone68Deg[k], all.cone68Deg[k]) << k;
  }
}

TEST(Bootstrap, PercentilesInterpolateBetweenOrderStatistics) {
  const std::vector<double> x = {1, 2, 3, 4, 5};
  EXPECT_DOUBLE_EQ(percentile(x, 0.0), 1);
  EXPECT_DOUBLE_EQ(percentile(x, 0.5), 3);
  EXPECT_DOUBLE_EQ(percentile(x, 0.68), 3.72);
  EXPECT_DOUBLE_EQ(percentile(x, 1.0), 5);
}

namespace {

// A completed run's result on exact data, its final tensor given.
RunResult runOn(const faultgen::Tensor& t, int count, const StressState& final) {
  RunResult r;
  r.inputs.dataFile = "site.dat";
  r.inputs.IND = count;
  for (const SlipDatum& d : exactData(t, count, 8)) {
    DatumResult x;
    for (int i = 0; i < 3; ++i) {
      x.normal[i] = static_cast<float>(d.normal[i]);
      x.slip[i] = static_cast<float>(d.slip[i]);
    }
    r.data.push_back(x);
  }
  r.stage3 = toBlock(final, 0.0, 0.0);
  LeastSquaresErrors e;
  e.N = count;
  e.R = 0.5f;
  for (int k = 0; k < 3; ++k) e.azimuthDeg[k] = e.plungeDeg[k] = 10.0f;
  e.singularValues[0] = 1.0f;
  e.singularValues[1] = 0.5f;
  e.singularValues[2] = 0.25f;
  e.singularValues[3] = 0.125f;
  r.errors = e;
  return r;
}

bool hasWarning(const RunResult& r, const std::string& piece) {
  for (const RunWarning& w : r.warnings)
    if (w.message.find(piece) != std::string::npos && w.file == "site.dat" && w.line == 0) return true;
  return false;
}

}  // namespace

TEST(Trust, AFinalTensorOffTheMinimumIsReplacedAndTold) {
  const StressState truth = truthOf(kOblique);
  StressState off = truth;
  off.axes = rotated(truth.axes, {0.0, 0.2, 0.3});
  off.R = 0.02;
  RunResult r = runOn(kOblique, 30, off);
  assessTrust(r);
  ASSERT_TRUE(r.recommended);
  EXPECT_EQ(r.recommended->source, "verification search");
  EXPECT_LT(worstAxisDeg(fromBlock(r.recommended->block), truth), 0.01);
  EXPECT_NEAR(r.recommended->block.ratio, kOblique.R, 1e-4);
  EXPECT_LT(r.recommended->misfit, 1e-6);  // the truth's own, with data rounded to float
  ASSERT_TRUE(r.findings);
  EXPECT_GT(r.findings->fourStageMisfit, 0.01);
  EXPECT_TRUE(hasWarning(r, "the four-stage search stopped at sigma1"));
  EXPECT_FALSE(hasWarning(r, "singular value"));
  EXPECT_FALSE(r.bootstrap);
}

TEST(Trust, TheFinalTensorAtTheMinimumStaysAndAZeroSingularValueIsTold) {
  RunResult r = runOn(kNormal, 30, truthOf(kNormal));
  r.errors->singularValues[3] = 0.0f;
  r.errors->R = std::numeric_limits<float>::infinity();
  assessTrust(r, TrustOptions{20, 1, 1, {}});
  ASSERT_TRUE(r.recommended);
  EXPECT_EQ(r.recommended->source, "four-stage search");
  EXPECT_EQ(r.recommended->block.sigma[0].azimuth, r.stage3->sigma[0].azimuth);
  EXPECT_TRUE(hasWarning(r, "a singular value of the least-squares stage is zero"));
  EXPECT_FALSE(hasWarning(r, "stopped at"));
  ASSERT_TRUE(r.bootstrap);
  EXPECT_EQ(r.bootstrap->samples.size(), 20u);
  EXPECT_TRUE(r.alternatives.empty());
}

TEST(Trust, ARunThatDidNotCompleteIsLeftAlone) {
  RunResult r = runOn(kNormal, 30, truthOf(kNormal));
  r.exitStatus = 1;
  assessTrust(r);
  EXPECT_FALSE(r.recommended);
  EXPECT_TRUE(r.warnings.empty());
}

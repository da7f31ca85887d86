// The separation of polyphase sites: the deviation density and its
// concentration, the cosine the mixture works with, and whole separations of
// small synthetic sites (exact, noisy, with outliers, reordered).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "phase_mixtures.hpp"
#include "phases/separation.hpp"
#include "phases/slip_cosines.hpp"
#include "phases/tensor_likeness.hpp"
#include "phases/von_mises.hpp"

using namespace phases;

namespace {

// Trapezoid rule on [0, pi] of g(d) f(d; k).
double integral(double k, double (*g)(double)) {
  const int n = 20000;
  const double h = kPi / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double d = i * h;
    const double v = g(d) * std::exp(logDensity(std::cos(d), k));
    sum += (i == 0 || i == n) ? 0.5 * v : v;
  }
  return sum * h;
}

double worstAxisDeg(const verify::StressState& a, const verify::StressState& b) {
  double w = 0;
  for (int i = 0; i < 3; ++i) w = std::max(w, verify::lineAngleDeg(a.axes[i], b.axes[i]));
  return w;
}

// Exact data of two tensors far apart (a reverse and a normal regime), 30 each.
phasemix::Site exactTwoPhases() {
  return phasemix::drawSite({{30, 30}, 0, 0.0}, 7);
}

}  // namespace

// Either side of the switch from the series to the asymptotic expansion, and
// far out: the density is one in all, its mean cosine is A(k), and the
// concentration of that mean cosine is k again.
TEST(VonMises, DensityMeanCosineAndConcentrationAgree) {
  for (double k : {0.0, 0.5, 5.0, 19.9, 20.1, 300.0}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(integral(k, [](double) { return 1.0; }), 1.0, 1e-7);
    EXPECT_NEAR(integral(k, [](double d) { return std::cos(d); }), meanCosine(k), 1e-7);
    if (k > 0.0) {
      EXPECT_NEAR(concentrationOf(meanCosine(k), 1e4), k, 1e-6 * k);
    }
  }
  EXPECT_EQ(concentrationOf(-0.2, 1e4), 0.0);
  EXPECT_EQ(concentrationOf(0.9999999, 1e4), 1e4);
}

// The mixture's cosine is the verification's deviation, planes without shear
// and R outside [0, 1] included.
TEST(SlipCosine, IsTheCosineOfTheVerificationDeviation) {
  const phasemix::Site site = phasemix::drawSite({{20}, 20, 15.0}, 3);
  verify::StressState s = site.tensors[0];
  for (double R : {-0.5, 0.0, 0.4, 1.0, 1.7}) {
    s.R = R;
    std::vector<SlipFit> f;
    slipFits(s, site.data, f);
    for (std::size_t i = 0; i < site.data.size(); ++i)
      EXPECT_NEAR(f[i].cosine, std::cos(verify::deviation(s, site.data[i])), 1e-12);
  }
  // A plane whose pole is sigma 1: no shear, a right angle.
  const verify::SlipDatum onAxis{s.axes[0], s.axes[1], 1};
  EXPECT_NEAR(slipCosine(s, onAxis), 0.0, 1e-12);
}

TEST(DeviatoricAngle, SameOppositeAndTurned) {
  const verify::StressState a = exactTwoPhases().tensors[0];
  EXPECT_NEAR(deviatoricAngleDeg(a, a), 0.0, 1e-6);
  // sigma1 and sigma3 exchanged, R made 1 - R: the opposite deviator.
  verify::StressState opposite{{a.axes[2], a.axes[1], a.axes[0]}, 1.0 - a.R};
  opposite.axes[2] = verify::cross(opposite.axes[0], opposite.axes[1]);
  EXPECT_NEAR(deviatoricAngleDeg(a, opposite), 180.0, 1e-6);
}

TEST(Separation, ExactTwoPhasesAreFoundWhole) {
  const phasemix::Site site = exactTwoPhases();
  ASSERT_GT(deviatoricAngleDeg(site.tensors[0], site.tensors[1]), 60.0);
  const Separation sep = separate(site.data);
  ASSERT_EQ(sep.chosenK, 2);
  std::vector<int> match;
  EXPECT_EQ(phasemix::assignedCorrectly(site.truth, 2, sep.phaseOf, 2, &match), 1.0);
  for (int t = 0; t < 2; ++t) {
    ASSERT_GE(match[t], 0);
    const Phase& p = sep.phases[match[t]];
    EXPECT_LT(worstAxisDeg(p.state, site.tensors[t]), 0.5);
    EXPECT_NEAR(p.state.R, site.tensors[t].R, 0.01);
    EXPECT_EQ(p.members, 30);
    EXPECT_DOUBLE_EQ(p.share, 0.5);
  }
  EXPECT_EQ(sep.criterionByK.size(), 4u);
  EXPECT_GT(sep.margin, 6.0);
  EXPECT_TRUE(sep.warnings.empty()) << sep.warnings.front();
}

// The data as a set: rows reversed or rotated, or every row given twice,
// give every row the same phase and the same memberships, to the last bit.
TEST(Separation, RowOrderAndDuplicatedRowsChangeNothing) {
  const phasemix::Site site = phasemix::drawSite({{30, 30}, 0, 10.0}, 11);
  const Separation ref = separate(site.data);
  const std::size_t n = site.data.size();

  std::vector<verify::SlipDatum> reordered(site.data.rbegin(), site.data.rend());
  std::rotate(reordered.begin(), reordered.begin() + 17, reordered.end());
  const Separation moved = separate(reordered);
  std::vector<verify::SlipDatum> twice = site.data;
  twice.insert(twice.end(), site.data.begin(), site.data.end());
  const Separation doubled = separate(twice);

  ASSERT_EQ(moved.chosenK, ref.chosenK);
  ASSERT_EQ(doubled.chosenK, ref.chosenK);
  EXPECT_EQ(moved.criterionByK, ref.criterionByK);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (n - 1 - i + n - 17) % n;  // where row i went
    ASSERT_EQ(reordered[j].normal, site.data[i].normal);
    EXPECT_EQ(moved.phaseOf[j], ref.phaseOf[i]);
    EXPECT_EQ(moved.membership[j], ref.membership[i]);
    EXPECT_EQ(doubled.phaseOf[i], ref.phaseOf[i]);
    EXPECT_EQ(doubled.phaseOf[i + n], ref.phaseOf[i]);
    EXPECT_EQ(doubled.membership[i + n], ref.membership[i]);
  }
  for (std::size_t k = 0; k < ref.phases.size(); ++k) EXPECT_EQ(doubled.phases[k].members, 2 * ref.phases[k].members);
}

// Field weights: a row of weight w counts as w rows. Weights 1 to 4 against
// the rows written that many times, and the same weights all scaled, give the
// same separation to the last bit; a weight of 0 leaves a row's datum
// assigned but weighing nothing, as a row left out; and the weights act.
TEST(Separation, AWeightCountsAsRepeatedRows) {
  const phasemix::Site site = phasemix::drawSite({{24, 18}, 3, 10.0}, 13);
  const Separation ref = separate(site.data);
  std::vector<verify::SlipDatum> weighted = site.data, repeated = site.data, scaled = site.data;
  std::vector<verify::SlipDatum> zero = site.data, left;
  for (std::size_t i = 0; i < site.data.size(); ++i) {
    const int w = 1 + static_cast<int>((i * 7) % 4);
    weighted[i].fieldWeight = w;
    scaled[i].fieldWeight = 0.37 * w;
    for (int copy = 1; copy < w; ++copy) repeated.push_back(site.data[i]);
    if (i % 5 == 0) {
      zero[i].fieldWeight = 0.0;
    } else {
      left.push_back(site.data[i]);
    }
  }
  const Separation byWeight = separate(weighted), byRows = separate(repeated), byScaled = separate(scaled);
  ASSERT_EQ(byWeight.chosenK, byRows.chosenK);
  EXPECT_EQ(byWeight.criterionByK, byRows.criterionByK);
  EXPECT_EQ(byWeight.criterionByK, byScaled.criterionByK);
  EXPECT_NE(byWeight.criterionByK, ref.criterionByK);
  ASSERT_EQ(byWeight.phases.size(), byRows.phases.size());
  for (std::size_t k = 0; k < byWeight.phases.size(); ++k) {
    EXPECT_EQ(byWeight.phases[k].state.axes, byRows.phases[k].state.axes) << k;
    EXPECT_EQ(byWeight.phases[k].state.R, byRows.phases[k].state.R) << k;
    EXPECT_EQ(byWeight.phases[k].kappa, byRows.phases[k].kappa) << k;
  }
  for (std::size_t i = 0; i < site.data.size(); ++i) {
    EXPECT_EQ(byWeight.membership[i], byRows.membership[i]) << i;
    EXPECT_EQ(byWeight.membership[i], byScaled.membership[i]) << i;
  }

  const Separation withZero = separate(zero), without = separate(left);
  ASSERT_EQ(withZero.chosenK, without.chosenK);
  EXPECT_EQ(withZero.criterionByK, without.criterionByK);
  for (std::size_t i = 0, j = 0; i < site.data.size(); ++i)
    if (i % 5 != 0) EXPECT_EQ(withZero.membership[i], without.membership[j++]) << i;
}

// One stress and a few striae drawn at random: one phase, not a second one
// made of the random striae, which a tensor of its own would fit.
TEST(Separation, OnePhaseWithOutliersIsOnePhase) {
  for (std::uint64_t seed : {21u, 22u, 23u}) {
    SCOPED_TRACE(seed);
    const phasemix::Site site = phasemix::drawSite({{36}, 4, 10.0}, seed);
    const Separation sep = separate(site.data);
    ASSERT_EQ(sep.chosenK, 1);
    EXPECT_LT(worstAxisDeg(sep.phases[0].state, site.tensors[0]), 10.0);
    EXPECT_GE(sep.phases[0].members, 34);
  }
}

// Two stresses whose horizontal sigma 1 lie 30 degrees apart (their
// deviators 29 degrees apart), fitted as two phases when asked for, and said
// to be too alike to tell apart with confidence.
TEST(Separation, PhasesTooAlikeAreWarnedOf) {
  std::vector<verify::SlipDatum> data;
  for (const double azimuth : {0.0, 30.0}) {
    faultgen::Options g;
    g.count = 30;
    g.seed = 5;
    g.noiseDeg = 3.0;
    for (const faultgen::FaultDatum& d : faultgen::generate({{azimuth, 0}, {0, 90}, 0.5}, g))
      data.push_back({{d.normal.x, d.normal.y, d.normal.z}, {d.slip.x, d.slip.y, d.slip.z}, 1});
  }
  PhaseOptions o;
  o.fixedK = 2;
  const Separation sep = separate(data, o);
  ASSERT_EQ(sep.chosenK, 2);
  ASSERT_EQ(sep.pairs.size(), 1u);
  EXPECT_NEAR(sep.pairs[0].angleDeg, 29.0, 6.0);
  EXPECT_TRUE(std::any_of(sep.warnings.begin(), sep.warnings.end(),
                          [](const std::string& w) { return w.find("too alike") != std::string::npos; }));
}

TEST(Separation, TooFewDataMakeNoPhase) {
  const phasemix::Site site = phasemix::drawSite({{5}, 0, 0.0}, 9);
  const Separation sep = separate(site.data);
  EXPECT_EQ(sep.chosenK, 0);
  EXPECT_TRUE(sep.phases.empty());
  EXPECT_EQ(sep.phaseOf, std::vector<int>(5, -1));
  EXPECT_EQ(sep.warnings.size(), 1u);
}

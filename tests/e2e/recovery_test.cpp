// Tensor recovery: fault-slip data drawn from a known reduced stress tensor
// are run through the whole program, and the last results block of the
// report must give back the three principal axes (as lines) and R.
//
// Noise-free data are only rounded to whole degrees in their fields: the axes
// must come back within 1 degree and R within 0.02. With a striation noise of
// standard deviation s degrees on n data in the misfit, the estimate scatters
// roughly as s / sqrt(n) per constraint; the tolerance adds a generous
// multiple of that to the rounding budget (see 'axisTolerance').
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "fault_generator.hpp"
#include "quenor_run.hpp"

using namespace faultgen;

namespace {

struct Case {
  const char* name;
  Tensor truth;
  int count;
  double noise;     // degrees, standard deviation of the striation's rotation
  double outliers;  // share of data with a random striation
  int pourc;
  int indx;
  int imp;
  std::uint64_t seed;
};

// Number of data whose deviations enter the misfit (as the program counts).
int kept(const Case& c) { return c.pourc * c.count / 100; }

// Rounding budget plus ten standard errors of the noise over the kept data
// (an axis is pinned by several independent constraints; ten errors keep the
// check free of chance failures while still catching a wrong axis).
double axisTolerance(const Case& c) { return 1.0 + 10.0 * c.noise / std::sqrt(kept(c)); }
// R moves by about one radian of axis turn per unit of R: the same budget in
// radians, plus the rounding budget of 0.02.
double ratioTolerance(const Case& c) { return 0.02 + 10.0 * (c.noise * 3.14159265 / 180.0) / std::sqrt(kept(c)); }

// Group 4b near the truth: both axes moved by a few degrees, R by 0.1.
PrincipalAxes nearTruth(const Tensor& t) {
  auto wrap = [](double a) { return ((static_cast<int>(std::lround(a)) % 360) + 360) % 360; };
  auto plunge = [](double p, int shift) { return std::clamp(static_cast<int>(std::lround(p)) + shift, 0, 90); };
  PrincipalAxes a;
  a.dir1 = wrap(t.sigma1.azimuth + 4);
  a.pend1 = plunge(t.sigma1.plunge, t.sigma1.plunge > 45 ? -3 : 3);
  a.dir3 = wrap(t.sigma3.azimuth - 3);
  a.pend3 = plunge(t.sigma3.plunge, t.sigma3.plunge > 45 ? -2 : 2);
  a.R = std::clamp(t.R + 0.1, 0.05, 0.95);
  return a;
}

std::string describe(const e2e::Results& r) {
  std::ostringstream s;
  for (int k = 0; k < 3; ++k)
    s << "SIGMA(" << k + 1 << ") " << r.axis[k].direction << "/" << r.axis[k].plunge << "  ";
  s << "R " << r.R() << " (printed " << r.printedR << ")";
  return s.str();
}

void checkRecovery(const Case& c) {
  Options o;
  o.count = c.count;
  o.seed = c.seed;
  o.noiseDeg = c.noise;
  o.outlierShare = c.outliers;
  const auto data = generate(c.truth, o);

  Parameters p;
  p.iecho = 0;
  p.indx = c.indx;
  p.pourc = c.pourc;
  p.ntir = 500;
  p.imp = c.imp;
  const Stress S = makeStress(c.truth);
  if (c.indx >= 2 && c.indx <= 5) p.axes = nearTruth(c.truth);
  if (c.indx == 6) {
    // Start from the truth turned a little: R and the angles moved slightly.
    Angles e = e2e::eulerAngles(S, c.truth.R);
    e.psi += 0.05;
    e.teta -= 0.04;
    e.phi += 0.06;
    e.R = std::clamp(c.truth.R - 0.1, 0.05, 0.95);
    p.angles = e;
  }

  const e2e::Run run = e2e::runQuenor(parametersFile(p), dataFile(c.name, data));
  ASSERT_EQ(run.status, 0) << run.errors;
  const e2e::Results r = e2e::lastResults(run.report);
  ASSERT_TRUE(r.found) << "no results block in the report";
  // The starting tensor came the chosen way: axes echoed for 2 to 5, angles
  // for 6, and the imposed-results block whenever INDX is not 1.
  EXPECT_EQ(!e2e::lineWith(run.report, "SIGMA 1   DIR=").empty(), c.indx >= 2 && c.indx <= 5);
  EXPECT_EQ(!e2e::lineWith(run.report, "PSI=").empty(), c.indx == 6);
  EXPECT_EQ(!e2e::lineWith(run.report, "RESULTATS AVEC LES PARAMETRES IMPOSES").empty(), c.indx != 1);

  const faultgen::Vec3 truth[3] = {S.a1, S.a2, S.a3};
  const double tolAxis = axisTolerance(c), tolR = ratioTolerance(c);
  SCOPED_TRACE(describe(r));
  for (int k = 0; k < 3; ++k)
    EXPECT_LE(e2e::lineAngleDeg(e2e::axisVector(r.axis[k]), truth[k]), tolAxis) << "SIGMA(" << k + 1 << ")";
  EXPECT_NEAR(r.R(), c.truth.R, tolR);
  // The printed ratio is the one of the printed principal values, to two decimals.
  EXPECT_NEAR(r.printedR, r.R(), 0.0051);
}

class Recovery : public ::testing::TestWithParam<Case> {};

TEST_P(Recovery, GivesBackTheAxesAndR) { checkRecovery(GetParam()); }


// Regimes: sigma1 steep (normal), sigma3 steep (reverse), sigma2 steep
// (strike slip), and oblique tensors for the ends of R.
const Tensor kNormal{{250, 82}, {340, 0}, 0.3};
const Tensor kReverse{{20, 15}, {200, 75}, 0.6};
const Tensor kStrikeSlip{{35, 6}, {125, 0}, 0.5};
const Tensor kObliqueLowR{{120, 30}, {300, 60}, 0.1};
const Tensor kStrikeSlipLowR{{35, 6}, {125, 0}, 0.1};
const Tensor kNormalLowR{{160, 70}, {55, 5}, 0.15};
const Tensor kObliqueHighR{{75, 50}, {200, 25}, 0.9};
const Tensor kDippingStrikeSlip{{300, 20}, {40, 25}, 0.7};

INSTANTIATE_TEST_SUITE_P(
    NoiseFree, Recovery,
    ::testing::Values(Case{"normal", kNormal, 40, 0, 0, 100, 1, 0, 11},
                      Case{"reverse", kReverse, 100, 0, 0, 100, 1, 1, 12},
                      Case{"strike_slip_300", kStrikeSlip, 300, 0, 0, 100, 1, 0, 13},
                      Case{"strike_slip_R01", kStrikeSlipLowR, 60, 0, 0, 100, 1, 2, 14},
                      Case{"normal_R015", kNormalLowR, 60, 0, 0, 100, 1, 0, 19},
                      Case{"oblique_R09", kObliqueHighR, 60, 0, 0, 100, 1, 0, 15},
                      Case{"dipping_strike_slip", kDippingStrikeSlip, 80, 0, 0, 100, 1, 0, 16},
                      Case{"normal_10_data", kNormal, 10, 0, 0, 100, 1, 0, 17},
                      Case{"reverse_10_data", kReverse, 10, 0, 0, 100, 1, 0, 18}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Noisy, Recovery,
    ::testing::Values(Case{"normal_3deg", kNormal, 100, 3, 0, 100, 1, 0, 21},
                      Case{"reverse_5deg_300", kReverse, 300, 5, 0, 100, 1, 0, 22},
                      Case{"strike_slip_2deg_30", kStrikeSlip, 30, 2, 0, 100, 1, 0, 23},
                      Case{"oblique_R09_4deg", kObliqueHighR, 150, 4, 0, 100, 1, 0, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// A share of striations drawn at random, left out of the misfit by POURC.
INSTANTIATE_TEST_SUITE_P(
    Outliers, Recovery,
    ::testing::Values(Case{"normal_10pc_pourc85", kNormal, 200, 2, 0.10, 85, 1, 0, 31},
                      Case{"strike_slip_20pc_pourc75", kStrikeSlip, 60, 0, 0.20, 75, 1, 0, 32},
                      Case{"strike_slip_R01_5pc_pourc90", kStrikeSlipLowR, 120, 3, 0.05, 90, 1, 2, 33}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way of choosing the starting tensor: random (1), sigma1 imposed (2),
// sigma3 imposed (3), both axes imposed (4), both axes and R imposed (5),
// Euler angles and R given (6).
INSTANTIATE_TEST_SUITE_P(
    StartingTensor, Recovery,
    ::testing::Values(Case{"indx2_reverse", kReverse, 50, 0, 0, 100, 2, 0, 41},
                      Case{"indx3_normal", kNormal, 50, 2, 0, 100, 3, 1, 42},
                      Case{"indx4_strike_slip", kStrikeSlip, 50, 0, 0, 100, 4, 2, 43},
                      Case{"indx5_oblique", kObliqueHighR, 80, 0, 0.1, 90, 5, 0, 44},
                      Case{"indx5_normal_noisy", kNormal, 120, 3, 0, 100, 5, 1, 45},
                      Case{"indx6_reverse", kReverse, 50, 0, 0, 100, 6, 0, 46},
                      Case{"indx6_oblique_R01", kObliqueLowR, 100, 2, 0.05, 90, 6, 2, 47}),
    [](const auto& info) { return std::string(info.param.name); });

// The tensor given by its Euler angles (INDX 6) is printed back, before any
// search, as the axes and R it was made from: the block of imposed results
// shows the program's angles-to-axes conversion alone.
TEST(ImposedAngles, ArePrintedAsTheirAxes) {
  for (const Tensor& t : {kNormal, kReverse, kDippingStrikeSlip, kObliqueHighR}) {
    const Stress S = makeStress(t);
    Parameters p;
    p.iecho = 0;
    p.indx = 6;
    p.angles = e2e::eulerAngles(S, t.R);
    Options o;
    o.count = 20;
    const e2e::Run run = e2e::runQuenor(parametersFile(p), dataFile("ANGLES", generate(t, o)));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::size_t end = run.report.find("TENSEUR A L ITERATION");
    ASSERT_NE(end, std::string::npos);
    const e2e::Results r = e2e::lastResults(run.report.substr(0, end));
    ASSERT_TRUE(r.found) << "no imposed-results block";
    SCOPED_TRACE(describe(r));
    const faultgen::Vec3 truth[3] = {S.a1, S.a2, S.a3};
    // Angles written with six digits, axes printed to a tenth of a degree.
    for (int k = 0; k < 3; ++k)
      EXPECT_LE(e2e::lineAngleDeg(e2e::axisVector(r.axis[k]), truth[k]), 0.15) << "SIGMA(" << k + 1 << ")";
    EXPECT_NEAR(r.R(), t.R, 0.0002);
  }
}

// Known limit of the four-stage search: with sigma1 and sigma3 both oblique
// and R as low as 0.1, the turn of sigma2 and sigma3 about sigma1 lies along
// a long curved valley of the misfit. From a random start the rotating-axes
// stage still gains a little at each of its 50 iterations and the
// least-squares steps overshoot and are refused, so the report's sigma2 and
// sigma3 come back 10 to 40 degrees off (kObliqueLowR, 60 data, seed 14).
// The verification search after the four stages gives the truth back: that
// case runs, through the recommended tensor of the JSON result, in
// trust_test.cpp (EarlyStop/oblique_R01).

}  // namespace

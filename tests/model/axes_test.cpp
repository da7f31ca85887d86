#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/axes.hpp"
#include "model/tensor.hpp"
#include "shared/constants.hpp"
#include "context/run_context.hpp"

using namespace model;

namespace {

using angles::PI;

// RECTIF describes the same stress state with R in [0, 1]: the new reduced
// tensor is the old one divided by its new spread SIGMA(1) - SIGMA(3)
// (1 - R when R < 0, R when R > 1).
void expectSameStress(float PSI, float TETA, float PHI, float R) {
  RunContext run;
  const MecBlock& MEC = run.MEC;
  CHANG(run, R, PSI, TETA, PHI);
  const MecBlock before = MEC;
  const float spread = R < 0.0f ? 1.0f - R : (R > 1.0f ? R : 1.0f);
  float psi = PSI, teta = TETA, phi = PHI, r = R;
  RECTIF(run, psi, teta, phi, r);
  for (int k = 1; k <= 3; ++k) EXPECT_LE(R < 0.0f ? MEC.A(k, 3) : 0.0f, 0.0f) << "row " << k;
  EXPECT_GE(r, 0.0f);
  EXPECT_LE(r, 1.0f);
  CHANG(run, r, psi, teta, phi);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(MEC.T(i, j), before.T(i, j) / spread, 2e-5)
          << "T(" << i << "," << j << ") for " << PSI << " " << TETA << " " << PHI << " " << R;
}

TEST(Rectif, RatioInsideUnitIntervalIsLeftAlone) {
  for (float R : {0.0f, 0.4f, 1.0f}) {
    RunContext run;
    float PSI = 0.1f, TETA = 0.2f, PHI = 0.3f, r = R;
    CHANG(run, r, PSI, TETA, PHI);
    RECTIF(run, PSI, TETA, PHI, r);
    EXPECT_EQ(PSI, 0.1f);
    EXPECT_EQ(TETA, 0.2f);
    EXPECT_EQ(PHI, 0.3f);
    EXPECT_EQ(r, R);
  }
}

TEST(Rectif, RatioTwoExchangesSigma1AndSigma2) {
  struct Case {
    float PHI, expected;
  } cases[] = {{0.5f, 0.5f + PI / 2.0f}, {2.0f, 2.0f + PI / 2.0f - PI}};
  for (const Case& c : cases) {
    RunContext run;
    float PSI = 0.7f, TETA = 1.1f, PHI = c.PHI, R = 2.0f;
    RECTIF(run, PSI, TETA, PHI, R);
    EXPECT_EQ(R, 0.5f);
    EXPECT_EQ(PHI, c.expected);
    EXPECT_EQ(PSI, 0.7f);
    EXPECT_EQ(TETA, 1.1f);
    expectSameStress(0.7f, 1.1f, c.PHI, 2.0f);
  }
}

TEST(Rectif, RatioMinusOneMakesTheSigma2AxisTheNewSigma3) {
  RunContext run;
  const MecBlock& MEC = run.MEC;
  const float PSI0 = 0.7f, TETA0 = 1.1f, PHI0 = 0.4f;
  CHANG(run, -1.0f, PSI0, TETA0, PHI0);
  const MecBlock before = MEC;
  float PSI = PSI0, TETA = TETA0, PHI = PHI0, R = -1.0f;
  RECTIF(run, PSI, TETA, PHI, R);
  EXPECT_EQ(R, 0.5f);
  CHANG(run, R, PSI, TETA, PHI);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_NEAR(std::fabs(MEC.A(3, j)), std::fabs(before.A(2, j)), 1e-6f);
    EXPECT_NEAR(std::fabs(MEC.A(1, j)), std::fabs(before.A(1, j)), 1e-6f);
  }
  expectSameStress(PSI0, TETA0, PHI0, -1.0f);
}

// With the SIGMA(2) axis vertical the new angles are TETA = PHI = 0 and
// (cos PSI, sin PSI, 0) is the SIGMA(1) axis, also when that axis points
// south of east (where arccos of its east component would mirror it).
TEST(Rectif, VerticalSigma2AxisKeepsTheSigma1Azimuth) {
  for (float PSI0 : {0.3f, 2.5f, 4.0f, 5.9f}) {
    RunContext run;
    const float TETA0 = PI / 2.0f, PHI0 = 0.0f;
    CHANG(run, -0.5f, PSI0, TETA0, PHI0);
    float PSI = PSI0, TETA = TETA0, PHI = PHI0, R = -0.5f;
    RECTIF(run, PSI, TETA, PHI, R);
    EXPECT_EQ(TETA, 0.0f);
    EXPECT_EQ(PHI, 0.0f);
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, 2.0f * PI);
    EXPECT_NEAR(PSI, PSI0, 1e-5f) << PSI0;
    EXPECT_FLOAT_EQ(R, -0.5f / (-0.5f - 1.0f));
    expectSameStress(PSI0, TETA0, PHI0, -0.5f);
  }
}

TEST(Rectif, RandomTensorsKeepTheirStress) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> ang(0.0f, PI), low(-3.0f, -0.01f), high(1.01f, 4.0f);
  for (int n = 0; n < 50; ++n) {
    const float PSI = ang(gen), TETA = ang(gen), PHI = ang(gen);
    expectSameStress(PSI, TETA, PHI, low(gen));
    expectSameStress(PSI, TETA, PHI, high(gen));
  }
}

// Unit vector of azimuth D, plunge P (degrees): x east, y north, z up.
Vec3 line(double D, double P) {
  const double p = P * 3.14159265358979 / 180, a = (90 - D) * 3.14159265358979 / 180;
  return Vec3{{static_cast<float>(std::cos(p) * std::cos(a)),
               static_cast<float>(std::cos(p) * std::sin(a)), static_cast<float>(-std::sin(p))}};
}

// anglesFromAxes gives the angles of a tensor whose SIGMA(1) and SIGMA(3)
// axes are e1 and e3 (up to their sense), unless e3 is within D0 of the
// vertical: then it returns false and leaves the angles as they were. The
// relabelling of axes calls it with D0 = 0.0001, the starting tensors with
// D0 = 0.001. The axes come back to within tol: the arc cosines lose
// accuracy near a vertical SIGMA(3) axis (TETA near 0) and where PHI is near
// 0 or pi (about 3.5E-4 rad there, not tested).
TEST(AnglesFromAxes, AxesOfTheTensorUnlessSigma3IsVertical) {
  struct Case {
    const char* what;
    Vec3 e1, e3;
    float D0;
    bool found;
    float tol;
  };
  // A SIGMA(3) axis whose plunge is one unit in the last place of its sine
  // short of 90 degrees: horizontal length 2^-11.5 (about 0.00035).
  const float up = std::nextafter(1.0f, 0.0f), tiny = std::sqrt(1.0f - up * up);
  const float atD0 = 0.001f;
  const Case cases[] = {
      {"horizontal axes east and north", line(90, 0), line(0, 0), 0.001f, true, 1e-5f},
      {"oblique axes", line(120, 30), line(300, 60), 0.001f, true, 1e-5f},
      {"SIGMA(3) toward the south-west", line(45, 70), line(225, 20), 0.001f, true, 1e-5f},
      {"SIGMA(3) toward the north-east", line(225, 60), line(45, 30), 0.0001f, true, 1e-5f},
      {"SIGMA(3) vertical", line(30, 0), line(0, 90), 0.001f, false, 0.0f},
      // Off the vertical for the relabelling of axes, vertical for the
      // starting tensors.
      {"near vertical, relabelling", Vec3{{0.0f, 1.0f, 0.0f}}, Vec3{{tiny, 0.0f, -up}}, 0.0001f,
       true, 1e-5f},
      {"near vertical, starting tensors", Vec3{{0.0f, 1.0f, 0.0f}}, Vec3{{tiny, 0.0f, -up}}, 0.001f,
       false, 0.0f},
      // A horizontal length of exactly D0 counts as vertical; one unit in the
      // last place more does not.
      {"horizontal length D0", Vec3{{1.0f, 0.0f, 0.0f}},
       Vec3{{0.0f, atD0, -std::sqrt(1.0f - atD0 * atD0)}}, atD0, false, 0.0f},
      {"horizontal length just above D0", Vec3{{1.0f, 0.0f, 0.0f}},
       Vec3{{0.0f, std::nextafter(atD0, 1.0f), -std::sqrt(1.0f - atD0 * atD0)}}, atD0, true, 1e-4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float PSI = -9.0f, TETA = -9.0f, PHI = -9.0f;
    const bool found = anglesFromAxes(c.e1(1), c.e1(2), c.e3(1), c.e3(2), c.e3(3), c.D0, PSI, TETA, PHI);
    EXPECT_EQ(found, c.found);
    if (!found) {
      EXPECT_EQ(PSI, -9.0f);
      EXPECT_EQ(TETA, -9.0f);
      EXPECT_EQ(PHI, -9.0f);
      continue;
    }
    // A PSI just below 0 is brought up to 2 pi itself in float.
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LE(PSI, angles::TWO_PI);
    RunContext run;
    CHANG(run, 0.3f, PSI, TETA, PHI);
    for (int k : {1, 3}) {
      const Vec3& e = k == 1 ? c.e1 : c.e3;
      float dot = 0.0f;
      for (int j = 1; j <= 3; ++j) dot += run.MEC.A(k, j) * e(j);
      const float sense = dot < 0.0f ? -1.0f : 1.0f;
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(run.MEC.A(k, j), sense * e(j), c.tol) << "row " << k;
    }
  }
}

}  // namespace

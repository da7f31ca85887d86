#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/tensor.hpp"
#include "shared/blocks.hpp"

namespace {

constexpr float PI = 3.1415929f;

// RECTIF describes the same stress state with R in [0, 1]: the new reduced
// tensor is the old one divided by its new spread SIGMA(1) - SIGMA(3)
// (1 - R when R < 0, R when R > 1).
void expectSameStress(float PSI, float TETA, float PHI, float R) {
  CHANG(R, PSI, TETA, PHI);
  const MecBlock before = MEC;
  const float spread = R < 0.0f ? 1.0f - R : (R > 1.0f ? R : 1.0f);
  float psi = PSI, teta = TETA, phi = PHI, r = R;
  RECTIF(psi, teta, phi, r);
  for (int k = 1; k <= 3; ++k) EXPECT_LE(R < 0.0f ? MEC.A(k, 3) : 0.0f, 0.0f) << "row " << k;
  EXPECT_GE(r, 0.0f);
  EXPECT_LE(r, 1.0f);
  CHANG(r, psi, teta, phi);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(MEC.T(i, j), before.T(i, j) / spread, 2e-5)
          << "T(" << i << "," << j << ") for " << PSI << " " << TETA << " " << PHI << " " << R;
}

TEST(Rectif, RatioInsideUnitIntervalIsLeftAlone) {
  for (float R : {0.0f, 0.4f, 1.0f}) {
    float PSI = 0.1f, TETA = 0.2f, PHI = 0.3f, r = R;
    CHANG(r, PSI, TETA, PHI);
    RECTIF(PSI, TETA, PHI, r);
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
    float PSI = 0.7f, TETA = 1.1f, PHI = c.PHI, R = 2.0f;
    RECTIF(PSI, TETA, PHI, R);
    EXPECT_EQ(R, 0.5f);
    EXPECT_EQ(PHI, c.expected);
    EXPECT_EQ(PSI, 0.7f);
    EXPECT_EQ(TETA, 1.1f);
    expectSameStress(0.7f, 1.1f, c.PHI, 2.0f);
  }
}

TEST(Rectif, RatioMinusOneMakesTheSigma2AxisTheNewSigma3) {
  const float PSI0 = 0.7f, TETA0 = 1.1f, PHI0 = 0.4f;
  CHANG(-1.0f, PSI0, TETA0, PHI0);
  const MecBlock before = MEC;
  float PSI = PSI0, TETA = TETA0, PHI = PHI0, R = -1.0f;
  RECTIF(PSI, TETA, PHI, R);
  EXPECT_EQ(R, 0.5f);
  CHANG(R, PSI, TETA, PHI);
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
    const float TETA0 = PI / 2.0f, PHI0 = 0.0f;
    CHANG(-0.5f, PSI0, TETA0, PHI0);
    float PSI = PSI0, TETA = TETA0, PHI = PHI0, R = -0.5f;
    RECTIF(PSI, TETA, PHI, R);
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

}  // namespace

#include "search/nearest_tensor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/tensor.hpp"
#include "search/least_squares.hpp"
#include "shared/blocks.hpp"

namespace {

Vec3 unit(float x, float y, float z) {
  const float n = std::sqrt(x * x + y * y + z * z);
  return Vec3{{x / n, y / n, z / n}};
}

// Inverse metric as the last stage builds it for the frozen parameter ID.
Mat4 inverseMetric(int ID) {
  Mat4 G = MECD.G;
  if (ID != 2) {
    for (int i = 1; i <= 4; ++i) G(ID, i) = G(i, ID) = 0.0f;
    G(ID, ID) = 1.0f;
  }
  Mat4 GI = G;
  MB01B(GI);
  if (ID != 2) GI(ID, ID) = 0.0f;
  return GI;
}

TEST(Mb01b, InvertsTheMetric) {
  CHANGD(0.3f, 0.4f, 1.1f, -0.7f);
  const Mat4 G = MECD.G;
  Mat4 GI = G;
  MB01B(GI);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      float s = 0.0f;
      for (int k = 1; k <= 4; ++k) s += GI(i, k) * G(k, j);
      EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
      EXPECT_EQ(GI(i, j), GI(j, i));
    }
  }
  EXPECT_EQ(GI(4, 4), 1.0f / 2.4674015f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(GI(i, 4), 0.0f);
}

TEST(Mb01b, SingularBlockGivesNoAngleMoveAndNoNaN) {
  // Column 3 equals column 1: the determinant is exactly zero.
  const float block[3][3] = {{2.0f, 1.0f, 2.0f}, {1.0f, 3.0f, 1.0f}, {2.0f, 1.0f, 2.0f}};
  Mat4 GI{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) GI(i, j) = block[i - 1][j - 1];
  GI(4, 4) = 2.4674015f;
  MB01B(GI);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(GI(i, j), 0.0f) << i << "," << j;
  EXPECT_EQ(GI(4, 4), 1.0f / 2.4674015f);
}

class Recher : public ::testing::Test {
 protected:
  void SetUp() override { CHANGD(0.35f, 0.8f, 1.0f, -0.4f); }
  struct Out {
    Vec4 DX{};
    float ST = 0, DX2 = 0;
    Vec3 DPEN{}, DDIRE{}, DSIG{};
  };
  Out run(const Vec3& STRIA, const Vec3& SP, const Mat3x4& DSP, const Mat4& GI) {
    Out o;
    RECHER(STRIA, SP, DSP, GI, o.DX, o.ST, o.DX2, o.DPEN, o.DDIRE, o.DSIG);
    return o;
  }
};

TEST_F(Recher, ChangeMeetsTheStriationAtLeastMetricDistance) {
  const Mat4 GI = inverseMetric(2);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int t = 0; t < 20; ++t) {
    const Vec3 VN = unit(dist(gen), dist(gen), -1.0f);
    Vec3 SP{};
    Mat3x4 DSP{};
    STRIED(VN, SP, DSP);
    // Striation on the plane, off the predicted direction.
    Vec3 w = unit(dist(gen), dist(gen), dist(gen));
    float wn = 0.0f;
    for (int l = 1; l <= 3; ++l) wn += w(l) * VN(l);
    for (int l = 1; l <= 3; ++l) w(l) -= wn * VN(l);
    const Vec3 STRIA = unit(w(1), w(2), w(3));
    const Out o = run(STRIA, SP, DSP, GI);
    float cs = 0.0f, J[5] = {};
    for (int l = 1; l <= 3; ++l) cs += STRIA(l) * SP(l);
    for (int p = 1; p <= 4; ++p)
      for (int l = 1; l <= 3; ++l) J[p] += DSP(l, p) * STRIA(l);
    const float Q = std::sqrt(1.0f - cs * cs) * std::acos(cs);
    float JDX = 0.0f, dGd = 0.0f;
    for (int p = 1; p <= 4; ++p) {
      JDX += J[p] * o.DX(p);
      for (int q = 1; q <= 4; ++q) dGd += o.DX(p) * MECD.G(p, q) * o.DX(q);
    }
    EXPECT_NEAR(o.ST, std::acos(cs), 1e-6f);
    EXPECT_NEAR(JDX, Q, 1e-4f * (1.0f + Q));
    EXPECT_NEAR(dGd, o.DX2, 1e-3f * (1.0f + o.DX2));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(o.DSIG(k), o.DX(4) * MECD.DSIGMA(k));
  }
}

TEST_F(Recher, ExactFitAndOppositionGiveNoChange) {
  const Mat4 GI = inverseMetric(2);
  const Vec3 VN = unit(0.3f, -0.2f, -1.0f);
  Vec3 SP{};
  Mat3x4 DSP{};
  STRIED(VN, SP, DSP);
  SP = Vec3{{1.0f, 0.0f, 0.0f}};  // an exact unit vector, so cs is exactly ±1
  for (float sign : {1.0f, -1.0f}) {
    const Out o = run(Vec3{{sign, 0.0f, 0.0f}}, SP, DSP, GI);
    EXPECT_EQ(o.ST, sign > 0.0f ? 0.0f : std::acos(-1.0f));
    EXPECT_EQ(o.DX2, 0.0f);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(o.DPEN(k), 0.0f);
      EXPECT_EQ(o.DDIRE(k), 0.0f);
      EXPECT_EQ(o.DSIG(k), 0.0f);
    }
  }
  // A dot product past 1 by rounding is clamped, so ST is a number.
  const Out o = run(Vec3{{1.0000001f, 0.0f, 0.0f}}, SP, DSP, GI);
  EXPECT_EQ(o.ST, 0.0f);
}

TEST_F(Recher, FrozenParameterNeverMoves) {
  for (int ID : {1, 3}) {
    const Mat4 GI = inverseMetric(ID);
    for (float a : {0.1f, 0.9f, 2.0f, -1.3f}) {
      const Vec3 VN = unit(std::cos(a), std::sin(a), -0.8f);
      Vec3 SP{};
      Mat3x4 DSP{};
      STRIED(VN, SP, DSP);
      const Vec3 STRIA = unit(SP(1) + 0.2f * VN(2), SP(2) - 0.2f * VN(1), SP(3));
      const Out o = run(STRIA, SP, DSP, GI);
      EXPECT_EQ(o.DX(ID), 0.0f) << ID;
      EXPECT_GT(o.DX2, 0.0f);
    }
  }
}

TEST_F(Recher, NoFreeParameterMovesTheDirection) {
  const Mat4 GI = inverseMetric(2);
  const Mat3x4 DSP{};  // M = 0
  const Vec3 SP{{1.0f, 0.0f, 0.0f}};
  const Out fits = run(Vec3{{1.0f, 0.0f, 0.0f}}, SP, DSP, GI);
  EXPECT_EQ(fits.DX2, 0.0f);
  const Out off = run(unit(1.0f, 1.0f, 0.0f), SP, DSP, GI);
  EXPECT_TRUE(std::isinf(off.DX2));
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(off.DX(p), 0.0f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(off.DPEN(k), 0.0f);
    EXPECT_EQ(off.DDIRE(k), 0.0f);
  }
}

TEST_F(Recher, PlungeChangeIsTakenOnTheDownwardEnd) {
  const Mat4 GI = inverseMetric(2);
  const Vec3 VN = unit(0.2f, 0.5f, -1.0f);
  Vec3 SP{};
  Mat3x4 DSP{};
  STRIED(VN, SP, DSP);
  const Vec3 STRIA = unit(SP(1) + 0.1f, SP(2), SP(3) - 0.05f);
  const Out before = run(STRIA, SP, DSP, GI);
  // Turning an axis end for end (row and its derivatives) changes neither
  // the plunge change of its downward end nor its azimuth change.
  for (int k = 1; k <= 3; ++k) {
    for (int l = 1; l <= 3; ++l) {
      MEC.A(k, l) = -MEC.A(k, l);
      for (int p = 1; p <= 3; ++p) MECD.DA(k, l, p) = -MECD.DA(k, l, p);
    }
  }
  const Out after = run(STRIA, SP, DSP, GI);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(after.DPEN(k), before.DPEN(k), 1e-5f) << k;
    EXPECT_NEAR(after.DDIRE(k), before.DDIRE(k), 1e-5f) << k;
    EXPECT_NE(before.DPEN(k), 0.0f);
  }
}

TEST_F(Recher, VerticalAxisHasNoAzimuthChangeAndLosesPlungeByItsTilt) {
  const Mat4 GI = inverseMetric(2);
  const Vec3 VN = unit(0.2f, 0.5f, -1.0f);
  Vec3 SP{};
  Mat3x4 DSP{};
  STRIED(VN, SP, DSP);
  const Vec3 STRIA = unit(SP(1) + 0.1f, SP(2), SP(3) - 0.05f);
  const Out o0 = run(STRIA, SP, DSP, GI);
  for (float z : {1.0f, -1.0f}) {
    MEC.A(3, 1) = 0.0f;
    MEC.A(3, 2) = 0.0f;
    MEC.A(3, 3) = z;
    const Out o = run(STRIA, SP, DSP, GI);
    float dA[4] = {};
    for (int l = 1; l <= 3; ++l)
      for (int p = 1; p <= 3; ++p) dA[l] += MECD.DA(3, l, p) * o.DX(p);
    EXPECT_EQ(o.DDIRE(3), 0.0f);
    EXPECT_NEAR(o.DPEN(3), -180.0f * std::sqrt(dA[1] * dA[1] + dA[2] * dA[2]) / 3.14f, 1e-5f);
    EXPECT_LT(o.DPEN(3), 0.0f);
    EXPECT_EQ(o.DX2, o0.DX2);  // the axes do not enter the metric distance
  }
}

}  // namespace

#include "search/nearest_tensor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/tensor.hpp"
#include "search/least_squares.hpp"
#include "context/run_context.hpp"
#include "unit_vector.hpp"

using namespace model;
using namespace search;

namespace {

// Inverse metric as the last stage builds it for the frozen parameter ID.
Mat4 inverseMetric(const RunContext& run, int ID) {
  Mat4 G = run.MECD.G;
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
  RunContext run;
  CHANGD(run, 0.3f, 0.4f, 1.1f, -0.7f);
  const Mat4 G = run.MECD.G;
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
  void SetUp() override { CHANGD(run, 0.35f, 0.8f, 1.0f, -0.4f); }
  struct Out {
    Vec4 DX{};
    float ST = 0, DX2 = 0;
    Vec3 DPEN{}, DDIRE{}, DSIG{};
  };
  Out nearest(const Vec3& STRIA, const Vec3& SP, const Mat3x4& DSP, const Mat4& GI) {
    Out o;
    RECHER(run, STRIA, SP, DSP, GI, o.DX, o.ST, o.DX2, o.DPEN, o.DDIRE, o.DSIG);
    return o;
  }
  RunContext run;
};

TEST_F(Recher, ChangeMeetsTheStriationAtLeastMetricDistance) {
  const Mat4 GI = inverseMetric(run, 2);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int t = 0; t < 20; ++t) {
    const Vec3 VN = unit(dist(gen), dist(gen), -1.0f);
    Vec3 SP{};
    Mat3x4 DSP{};
    STRIED(run, VN, SP, DSP);
    // Striation on the plane, off the predicted direction.
    Vec3 w = unit(dist(gen), dist(gen), dist(gen));
    float wn = 0.0f;
    for (int l = 1; l <= 3; ++l) wn += w(l) * VN(l);
    for (int l = 1; l <= 3; ++l) w(l) -= wn * VN(l);
    const Vec3 STRIA = unit(w(1), w(2), w(3));
    const Out o = nearest(STRIA, SP, DSP, GI);
    float cs = 0.0f, J[5] = {};
    for (int l = 1; l <= 3; ++l) cs += STRIA(l) * SP(l);
    for (int p = 1; p <= 4; ++p)
      for (int l = 1; l <= 3; ++l) J[p] += DSP(l, p) * STRIA(l);
    const float Q = std::sqrt(1.0f - cs * cs) * std::acos(cs);
    float JDX = 0.0f, dGd = 0.0f;
    for (int p = 1; p <= 4; ++p) {
      JDX += J[p] * o.DX(p);
      for (int q = 1; q <= 4; ++q) dGd += o.DX(p) * run.MECD.G(p, q) * o.DX(q);
    }
    EXPECT_NEAR(o.ST, std::acos(cs), 1e-6f);
    EXPECT_NEAR(JDX, Q, 1e-4f * (1.0f + Q));
    EXPECT_NEAR(dGd, o.DX2, 1e-3f * (1.0f + o.DX2));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(o.DSIG(k), o.DX(4) * run.MECD.DSIGMA(k));
  }
}

TEST_F(Recher, ExactFitAndOppositionGiveNoChange) {
  const Mat4 GI = inverseMetric(run, 2);
  const Vec3 VN = unit(0.3f, -0.2f, -1.0f);
  Vec3 SP{};
  Mat3x4 DSP{};
  STRIED(run, VN, SP, DSP);
  SP = Vec3{{1.0f, 0.0f, 0.0f}};  // an exact unit vector, so cs is exactly ±1
  for (float sign : {1.0f, -1.0f}) {
    const Out o = nearest(Vec3{{sign, 0.0f, 0.0f}}, SP, DSP, GI);
    EXPECT_EQ(o.ST, sign > 0.0f ? 0.0f : std::acos(-1.0f));
    EXPECT_EQ(o.DX2, 0.0f);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(o.DPEN(k), 0.0f);
      EXPECT_EQ(o.DDIRE(k), 0.0f);
      EXPECT_EQ(o.DSIG(k), 0.0f);
    }
  }
  // A dot product past 1 by rounding is clamped, so ST is a number.
  const Out o = nearest(Vec3{{1.0000001f, 0.0f, 0.0f}}, SP, DSP, GI);
  EXPECT_EQ(o.ST, 0.0f);
}

TEST_F(Recher, FrozenParameterNeverMoves) {
  for (int ID : {1, 3}) {
    const Mat4 GI = inverseMetric(run, ID);
    for (float a : {0.1f, 0.9f, 2.0f, -1.3f}) {
      const Vec3 VN = unit(std::cos(a), std::sin(a), -0.8f);
      Vec3 SP{};
      Mat3x4 DSP{};
      STRIED(run, VN, SP, DSP);
      const Vec3 STRIA = unit(SP(1) + 0.2f * VN(2), SP(2) - 0.2f * VN(1), SP(3));
      const Out o = nearest(STRIA, SP, DSP, GI);
      EXPECT_EQ(o.DX(ID), 0.0f) << ID;
      EXPECT_GT(o.DX2, 0.0f);
    }
  }
}

TEST_F(Recher, NoFreeParameterMovesTheDirection) {
  const Mat4 GI = inverseMetric(run, 2);
  const Mat3x4 DSP{};  // M = 0
  const Vec3 SP{{1.0f, 0.0f, 0.0f}};
  const Out fits = nearest(Vec3{{1.0f, 0.0f, 0.0f}}, SP, DSP, GI);
  EXPECT_EQ(fits.DX2, 0.0f);
  const Out off = nearest(unit(1.0f, 1.0f, 0.0f), SP, DSP, GI);
  EXPECT_TRUE(std::isinf(off.DX2));
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(off.DX(p), 0.0f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(off.DPEN(k), 0.0f);
    EXPECT_EQ(off.DDIRE(k), 0.0f);
  }
}

// Changes of the axes of MEC after the nearest tensor of one datum was
// found; the datum's DSP is kept, so only the axes' part of the result moves.
//   turned end for end (every row and its derivatives): the plunge change of
//     the downward end and the azimuth change stay as they were;
//   SIGMA(3) axis vertical, pointing up or down: no azimuth change, and the
//     plunge falls by the tilt, -180·|(dA(3,1), dA(3,2))|/3.14 degrees.
// The axes never enter the metric distance DX2.
TEST_F(Recher, ChangeOfTheAxesMovesOnlyTheirChanges) {
  struct Case {
    const char* what;
    void (*change)(RunContext& run);
    bool verticalSigma3;
  };
  const Case cases[] = {
      {"axes turned end for end",
       [](RunContext& run) {
         for (int k = 1; k <= 3; ++k) {
           for (int l = 1; l <= 3; ++l) {
             run.MEC.A(k, l) = -run.MEC.A(k, l);
             for (int p = 1; p <= 3; ++p) run.MECD.DA(k, l, p) = -run.MECD.DA(k, l, p);
           }
         }
       },
       false},
      {"SIGMA(3) axis vertical upward",
       [](RunContext& run) { run.MEC.A(3, 1) = 0.0f, run.MEC.A(3, 2) = 0.0f, run.MEC.A(3, 3) = 1.0f; },
       true},
      {"SIGMA(3) axis vertical downward",
       [](RunContext& run) { run.MEC.A(3, 1) = 0.0f, run.MEC.A(3, 2) = 0.0f, run.MEC.A(3, 3) = -1.0f; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // the tensor afresh
    const Mat4 GI = inverseMetric(run, 2);
    const Vec3 VN = unit(0.2f, 0.5f, -1.0f);
    Vec3 SP{};
    Mat3x4 DSP{};
    STRIED(run, VN, SP, DSP);
    const Vec3 STRIA = unit(SP(1) + 0.1f, SP(2), SP(3) - 0.05f);
    const Out before = nearest(STRIA, SP, DSP, GI);
    c.change(run);
    const Out after = nearest(STRIA, SP, DSP, GI);
    EXPECT_EQ(after.DX2, before.DX2);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NE(before.DPEN(k), 0.0f) << k;
      if (c.verticalSigma3 && k == 3) continue;
      EXPECT_NEAR(after.DPEN(k), before.DPEN(k), 1e-5f) << k;
      EXPECT_NEAR(after.DDIRE(k), before.DDIRE(k), 1e-5f) << k;
    }
    if (c.verticalSigma3) {
      float dA[4] = {};
      for (int l = 1; l <= 3; ++l)
        for (int p = 1; p <= 3; ++p) dA[l] += run.MECD.DA(3, l, p) * after.DX(p);
      EXPECT_EQ(after.DDIRE(3), 0.0f);
      EXPECT_NEAR(after.DPEN(3), -180.0f * std::sqrt(dA[1] * dA[1] + dA[2] * dA[2]) / 3.14f, 1e-5f);
      EXPECT_LT(after.DPEN(3), 0.0f);
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/misfit.hpp"
#include "model/tensor.hpp"
#include "context/run_context.hpp"

using namespace model;

namespace {

// Under the tensor R = 0.5 with axes east, north, up (T = diag(0.5, 0, -0.5))
// the plane of normal (0.6, 0, -0.8) carries the shear (0.384, 0, 0.288),
// whose direction is (0.8, 0, 0.6).
class Misfit : public ::testing::Test {
 protected:
  void setDatum(int i, float nx, float ny, float nz, float sx, float sy, float sz) {
    TIR.NORMAL(i, 1) = nx;
    TIR.NORMAL(i, 2) = ny;
    TIR.NORMAL(i, 3) = nz;
    TIR.STRIE(i, 1) = sx;
    TIR.STRIE(i, 2) = sy;
    TIR.STRIE(i, 3) = sz;
  }
  // NDATA random planes (downward normals) with a random slip in each plane.
  void randomData(int N);

  RunContext run;
  TirBlock& TIR = run.TIR;
  TabBlock& TAB = run.TAB;
  IndBlock& IND = run.IND;
  const ConstantsBlock& BLOCK = run.BLOCK;
};

TEST_F(Misfit, SlipAlongOrAgainstTheShearAndPlanesWithoutShear) {
  TIR.NDATA = 5;
  setDatum(1, 0.6f, 0.0f, -0.8f, 0.8f, 0.0f, 0.6f);    // along the shear
  setDatum(2, 0.6f, 0.0f, -0.8f, -0.8f, 0.0f, -0.6f);  // against it
  setDatum(3, 0.6f, 0.0f, -0.8f, 0.0f, 1.0f, 0.0f);    // across it
  setDatum(4, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f);    // horizontal principal plane
  setDatum(5, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);     // vertical principal plane
  IND.IND = 5;
  float FLOC = -1.0f, FTOT = -1.0f;
  SOMME(run, FLOC, FTOT, 0.5f, 0.0f, 0.0f, 0.0f, 1);
  SOMME(run, FLOC, FTOT, 0.5f, 0.0f, 0.0f, 0.0f, 0);  // deviations in datum order
  EXPECT_NEAR(TAB.ECART(1), 0.0f, 5e-4f);
  EXPECT_NEAR(TAB.ECART(2), BLOCK.PI, 5e-4f);
  EXPECT_EQ(TAB.ECART(3), std::acos(0.0f));
  EXPECT_EQ(TAB.ECART(4), BLOCK.PI / 2.0f);
  EXPECT_EQ(TAB.ECART(5), BLOCK.PI / 2.0f);
  EXPECT_TRUE(std::isfinite(FLOC));
  EXPECT_EQ(FLOC, FTOT);
  EXPECT_EQ(run.misfitCalls, 2u) << "each evaluation counts once";
}

TEST_F(Misfit, CosineBeyondOneGivesExactlyZeroOrPi) {
  // Components that are not exactly unit, so that the cosine leaves [-1, 1].
  TIR.NDATA = 2;
  setDatum(1, 0.0f, 0.70710677f, -0.70710677f, 0.0f, 0.7072f, 0.7072f);
  setDatum(2, 0.0f, 0.70710677f, -0.70710677f, 0.0f, -0.7072f, -0.7072f);
  IND.IND = 2;
  float FLOC, FTOT;
  SOMME(run, FLOC, FTOT, 1.0f, 0.0f, 0.0f, 0.0f, 1);
  SOMME(run, FLOC, FTOT, 1.0f, 0.0f, 0.0f, 0.0f, 0);
  EXPECT_EQ(TAB.ECART(1), 0.0f);
  EXPECT_EQ(TAB.ECART(2), BLOCK.PI);
}

std::mt19937 gen(2024);

void Misfit::randomData(int N) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  TIR.NDATA = N;
  for (int i = 1; i <= N; ++i) {
    float n[3], s[3];
    do {
      for (float& c : n) c = u(gen);
    } while (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] > 1.0f || std::fabs(n[2]) < 0.05f);
    float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& c : n) c = c / len * (n[2] > 0.0f ? -1.0f : 1.0f);
    float v[3] = {u(gen), u(gen), u(gen)};
    const float vn = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    for (int j = 0; j < 3; ++j) s[j] = v[j] - vn * n[j];
    len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (float& c : s) c = c / len;
    setDatum(i, n[0], n[1], n[2], s[0], s[1], s[2]);
  }
}

TEST_F(Misfit, RankedCallSortsAndKeepsTheBestIndData) {
  randomData(37);
  IND.IND = 20;
  float FLOC, FTOT;
  SOMME(run, FLOC, FTOT, 0.3f, 1.0f, 0.8f, 2.1f, 1);
  SOMME(run, FLOC, FTOT, 0.3f, 1.0f, 0.8f, 2.1f, 0);
  const TabBlock byDatum = TAB;
  SOMME(run, FLOC, FTOT, 0.3f, 1.0f, 0.8f, 2.1f, 1);
  bool seen[38] = {};
  float keep = 0.0f, all = 0.0f;
  for (int r = 1; r <= 37; ++r) {
    if (r > 1) {
      EXPECT_LE(TAB.ECART(r - 1), TAB.ECART(r));
    }
    const int k = TAB.IORD(r);
    ASSERT_TRUE(k >= 1 && k <= 37 && !seen[k]);
    seen[k] = true;
    EXPECT_EQ(TAB.ECART(r), byDatum.ECART(k));
    all = all + TAB.ECART(r) * TAB.ECART(r);
    if (r == 20) keep = all;
  }
  EXPECT_EQ(FLOC, keep);
  EXPECT_EQ(FTOT, all);

  IND.IND = 37;
  SOMME(run, FLOC, FTOT, 0.3f, 1.0f, 0.8f, 2.1f, 1);
  EXPECT_EQ(FLOC, FTOT);
}

// An unranked call keeps the ranking of the last ranked one and sums the
// present deviations of the data it kept.
TEST_F(Misfit, UnrankedCallSumsTheDataKeptAtTheLastRanking) {
  randomData(25);
  IND.IND = 10;
  float FLOC, FTOT;
  SOMME(run, FLOC, FTOT, 0.7f, 2.5f, 0.4f, 1.2f, 1);
  SOMME(run, FLOC, FTOT, 0.7f, 2.5f, 0.4f, 1.2f, 0);
  const TabBlock second = TAB;  // deviations of the second tensor by datum
  SOMME(run, FLOC, FTOT, 0.2f, 0.5f, 1.3f, 0.9f, 1);
  const TabBlock ranked = TAB;
  SOMME(run, FLOC, FTOT, 0.7f, 2.5f, 0.4f, 1.2f, 2);
  float keep = 0.0f, all = 0.0f;
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(TAB.IORD(r), ranked.IORD(r));
    EXPECT_EQ(TAB.ECART(r), second.ECART(r));
    const float e = second.ECART(ranked.IORD(r));
    all = all + e * e;
    if (r == 10) keep = all;
  }
  EXPECT_EQ(FLOC, keep);
  EXPECT_EQ(FTOT, all);
}

TEST(Tri, ExchangeOrderAmongEqualValues) {
  struct Case {
    int n;
    float values[4];
    float sorted[4];
    int perm[4];
  } cases[] = {
      {3, {2.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 2.0f}, {3, 2, 1}},  // not stable
      {4, {3.0f, 1.0f, 1.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 3.0f}, {2, 3, 4, 1}},
      {1, {5.0f}, {5.0f}, {1}},
  };
  for (const Case& c : cases) {
    DataReals v{};
    DataInts p{};
    for (int i = 0; i < c.n; ++i) v(i + 1) = c.values[i];
    TRI(v, p, c.n);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_EQ(v(i + 1), c.sorted[i]) << c.n << " at " << i + 1;
      EXPECT_EQ(p(i + 1), c.perm[i]) << c.n << " at " << i + 1;
    }
  }
}

// Data 1 and 2 are mirror images: equal deviations under the tensor with
// axes east, north, up, different ones under a turned tensor. The exchange
// sort ranks datum 2 before datum 1, so with IND = 2 datum 2 is kept.
TEST_F(Misfit, TieAtTheKeptBoundaryFollowsTheExchangeSort) {
  TIR.NDATA = 3;
  setDatum(1, 0.6f, 0.0f, -0.8f, 0.0f, 1.0f, 0.0f);
  setDatum(2, 0.6f, 0.0f, -0.8f, 0.0f, -1.0f, 0.0f);
  setDatum(3, 0.6f, 0.0f, -0.8f, 0.8f, 0.0f, 0.6f);
  IND.IND = 2;
  float FLOC, FTOT;
  SOMME(run, FLOC, FTOT, 0.5f, 0.0f, 0.0f, 0.0f, 1);
  ASSERT_EQ(TAB.ECART(2), TAB.ECART(3));
  EXPECT_EQ(TAB.IORD(1), 3);
  EXPECT_EQ(TAB.IORD(2), 2);
  EXPECT_EQ(TAB.IORD(3), 1);

  SOMME(run, FLOC, FTOT, 0.5f, 0.3f, 0.2f, 0.1f, 0);
  ASSERT_NE(TAB.ECART(1), TAB.ECART(2));
  EXPECT_EQ(FLOC, TAB.ECART(3) * TAB.ECART(3) + TAB.ECART(2) * TAB.ECART(2));
}

// (PSI - PI, PI - TETA, PI - PHI) describes the same tensor as (PSI, TETA, PHI).
TEST_F(Misfit, SameTensorInTwoParametrisationsGivesTheSameDeviations) {
  randomData(40);
  IND.IND = 30;
  std::uniform_real_distribution<float> ang(0.0f, 3.1415927f), r(0.0f, 1.0f);
  const float PI = BLOCK.PI;
  for (int n = 0; n < 10; ++n) {
    const float PSI = PI + ang(gen), TETA = ang(gen), PHI = ang(gen), R = r(gen);
    float F1, T1, F2, T2;
    SOMME(run, F1, T1, R, PSI, TETA, PHI, 1);
    SOMME(run, F1, T1, R, PSI, TETA, PHI, 0);
    const TabBlock first = TAB;
    SOMME(run, F2, T2, R, PSI - PI, PI - TETA, PI - PHI, 0);
    for (int i = 1; i <= 40; ++i) EXPECT_NEAR(TAB.ECART(i), first.ECART(i), 1e-3f) << i;
    EXPECT_NEAR(T2, T1, 1e-3f * T1);
  }
}

TEST_F(Misfit, DifIsTheRankedMisfitOfTheMinimiserVector) {
  randomData(12);
  IND.IND = 6;
  Vec4 X{{1.1f, 0.6f, 2.0f, 0.35f}};
  float F;
  DIF(run, X, F);
  float FLOC, FTOT;
  SOMME(run, FLOC, FTOT, 0.35f, 1.1f, 0.6f, 2.0f, 1);
  EXPECT_EQ(F, FLOC);

  // Outside 1..NDATA the minimiser still gets a defined value.
  IND.IND = 13;
  DIF(run, X, F);
  EXPECT_EQ(F, FTOT);
  IND.IND = 0;
  F = 99.0f;
  DIF(run, X, F);
  EXPECT_EQ(F, 0.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "model/tensor.hpp"
#include "context/run_context.hpp"

using namespace model;

namespace {

// The model in double precision, written from the axes' geometry: the
// principal frame is turned by PSI about the vertical, TETA about the new x
// axis and PHI about the new z axis.
struct DModel {
  double A[3][3];
  double T[3][3];
  double S[3];  // principal values
};

DModel dmodel(double R, double PSI, double TETA, double PHI) {
  const double c1 = std::cos(PSI), s1 = std::sin(PSI);
  const double c2 = std::cos(TETA), s2 = std::sin(TETA);
  const double c3 = std::cos(PHI), s3 = std::sin(PHI);
  DModel m;
  const double A[3][3] = {{c1 * c3 - s1 * s3 * c2, s1 * c3 + c1 * s3 * c2, s2 * s3},
                          {-(c1 * s3 + s1 * c3 * c2), c1 * c3 * c2 - s1 * s3, s2 * c3},
                          {s1 * s2, -c1 * s2, c2}};
  std::memcpy(m.A, A, sizeof A);
  const double S[3] = {(2 - R) / 3, (2 * R - 1) / 3, -(1 + R) / 3};
  std::memcpy(m.S, S, sizeof S);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m.T[i][j] = 0;
      for (int k = 0; k < 3; ++k) m.T[i][j] += S[k] * A[k][i] * A[k][j];
    }
  return m;
}

// Parameter p (1 PSI, 2 TETA, 3 PHI, 4 R) of x = (R, PSI, TETA, PHI) moved by h.
DModel shifted(const double x[4], int p, double h) {
  double y[4] = {x[0], x[1], x[2], x[3]};
  y[p == 4 ? 0 : p] += h;
  return dmodel(y[0], y[1], y[2], y[3]);
}

struct Params {
  float R, PSI, TETA, PHI;
};

std::vector<Params> randomParams() {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<float> ang(0.0f, 3.1415927f), r(-0.5f, 1.5f);
  std::vector<Params> v;
  for (int n = 0; n < 40; ++n) {
    const float R = r(gen), PSI = ang(gen), TETA = ang(gen), PHI = ang(gen);
    v.push_back({R, PSI, TETA, PHI});
  }
  return v;
}

TEST(Chang, PrincipalValues) {
  struct Case {
    float R, s1, s2, s3;
  } cases[] = {{0.5f, 0.5f, 0.0f, -0.5f},
               {0.0f, 2.0f / 3.0f, -1.0f / 3.0f, -1.0f / 3.0f},
               {1.0f, 1.0f / 3.0f, 1.0f / 3.0f, -2.0f / 3.0f}};
  for (const Case& c : cases) {
    RunContext run;
    CHANG(run, c.R, 0.3f, 0.2f, 0.1f);
    EXPECT_EQ(run.MEC.SIGMA(1), c.s1) << c.R;
    EXPECT_EQ(run.MEC.SIGMA(2), c.s2) << c.R;
    EXPECT_EQ(run.MEC.SIGMA(3), c.s3) << c.R;
  }
}

TEST(Chang, ZeroAnglesGiveIdentityAxesAndDiagonalTensor) {
  RunContext run;
  CHANG(run, 0.5f, 0.0f, 0.0f, 0.0f);
  const MecBlock& MEC = run.MEC;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(MEC.A(i, j), i == j ? 1.0f : 0.0f) << i << j;
      EXPECT_EQ(MEC.T(i, j), i == j ? MEC.SIGMA(i) : 0.0f) << i << j;
    }
}

// Rows of A are an orthonormal right-handed frame, and each is an
// eigenvector of T with its principal value.
TEST(Chang, AxesAreEigenvectorsOfTheTensor) {
  for (const Params& p : randomParams()) {
    RunContext run;
    CHANG(run, p.R, p.PSI, p.TETA, p.PHI);
    const MecBlock& MEC = run.MEC;
    const DModel d = dmodel(p.R, p.PSI, p.TETA, p.PHI);
    for (int k = 1; k <= 3; ++k) {
      for (int l = 1; l <= 3; ++l) {
        double dot = 0;
        for (int j = 1; j <= 3; ++j) dot += double(MEC.A(k, j)) * double(MEC.A(l, j));
        EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-6);
      }
      for (int i = 1; i <= 3; ++i) {
        double ta = 0;
        for (int j = 1; j <= 3; ++j) ta += double(MEC.T(i, j)) * double(MEC.A(k, j));
        EXPECT_NEAR(ta, double(MEC.SIGMA(k)) * double(MEC.A(k, i)), 1e-6);
        EXPECT_NEAR(MEC.A(k, i), d.A[k - 1][i - 1], 1e-6);
        EXPECT_EQ(MEC.T(i, k), MEC.T(k, i));
      }
    }
    // row 1 x row 2 = row 3
    EXPECT_NEAR(MEC.A(1, 1) * MEC.A(2, 2) - MEC.A(1, 2) * MEC.A(2, 1), MEC.A(3, 3), 1e-6);
  }
}

TEST(Changd, WritesTheSameModelAsChang) {
  const Params p = randomParams()[3];
  RunContext plain, derived;
  CHANG(plain, p.R, p.PSI, p.TETA, p.PHI);
  CHANGD(derived, p.R, p.PSI, p.TETA, p.PHI);
  EXPECT_EQ(std::memcmp(&plain.MEC, &derived.MEC, sizeof(MecBlock)), 0);
}

// DA, DT and DSIGMA against central differences of the double-precision
// model; G against its definition: for the angles, the squared motion of the
// SIGMA(1) axis weighted by (1 - R)^2 plus that of the SIGMA(3) axis weighted
// by R^2; R apart from the angles, a change dR weighing as a turn of
// (pi/2).dR.
TEST(Changd, DerivativesMatchCentralDifferences) {
  const double h = 1e-6;
  for (const Params& p : randomParams()) {
    RunContext run;
    CHANGD(run, p.R, p.PSI, p.TETA, p.PHI);
    const MecdBlock& MECD = run.MECD;
    const double x[4] = {p.R, p.PSI, p.TETA, p.PHI};
    double dA[4][3][3];  // dA[q][i][j], q = 1..3
    for (int q = 1; q <= 4; ++q) {
      const DModel up = shifted(x, q, h), down = shifted(x, q, -h);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const double dT = (up.T[i][j] - down.T[i][j]) / (2 * h);
          EXPECT_NEAR(MECD.DT(i + 1, j + 1, q), dT, 2e-6) << "DT " << i + 1 << j + 1 << q;
          if (q == 4) continue;
          dA[q][i][j] = (up.A[i][j] - down.A[i][j]) / (2 * h);
          EXPECT_NEAR(MECD.DA(i + 1, j + 1, q), dA[q][i][j], 2e-6) << "DA " << i + 1 << j + 1 << q;
        }
    }
    const DModel up = shifted(x, 4, h), down = shifted(x, 4, -h);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(MECD.DSIGMA(k), (up.S[k - 1] - down.S[k - 1]) / (2 * h), 1e-6) << "DSIGMA " << k;
    }
    EXPECT_NEAR(MECD.G(4, 4), M_PI * M_PI / 4, 1e-6);
    for (int l = 1; l <= 3; ++l) {
      EXPECT_EQ(MECD.G(4, l), 0.0f);
      EXPECT_EQ(MECD.G(l, 4), 0.0f);
    }
    const double R = p.R;
    for (int l = 1; l <= 3; ++l)
      for (int m = 1; m <= 3; ++m) {
        double g = 0;
        for (int k = 0; k < 3; ++k)
          g += (1 - R) * (1 - R) * dA[l][0][k] * dA[m][0][k] + R * R * dA[l][2][k] * dA[m][2][k];
        EXPECT_NEAR(MECD.G(l, m), g, 1e-5) << "G " << l << m;
      }
  }
}

}  // namespace

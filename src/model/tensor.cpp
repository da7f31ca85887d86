// The reduced stress tensor of a parameter vector (R, PSI, TETA, PHI).
//
//   c1, s1 = cos, sin PSI;  c2, s2 = cos, sin TETA;  c3, s3 = cos, sin PHI
//   A = | c1.c3 - s1.s3.c2       s1.c3 + c1.s3.c2   s2.s3 |   row k: axis of SIGMA(k)
//       | -(c1.s3 + s1.c3.c2)    c1.c3.c2 - s1.s3   s2.c3 |
//       | s1.s2                  -c1.s2             c2    |
//   SIGMA = ((2 - R)/3, (2.R - 1)/3, (1 + R)/(-3))
//   T(i,j) = SUM_k SIGMA(k).A(k,i).A(k,j)
#include <cmath>

#include "model/tensor.hpp"
#include "shared/run_state.hpp"

namespace model {

namespace {

struct Trig {
  float c1, s1, c2, s2, c3, s3;
};

// Steps common to CHANG and CHANGD: SIGMA, A and T into run.MEC.
Trig tensorOf(RunState& run, float R, float PSI, float TETA, float PHI) {
  Trig t;
  t.c1 = std::cos(PSI);
  t.s1 = std::sin(PSI);
  t.c3 = std::cos(PHI);
  t.s3 = std::sin(PHI);
  t.c2 = std::cos(TETA);
  t.s2 = std::sin(TETA);
  const float c1 = t.c1, s1 = t.s1, c2 = t.c2, s2 = t.s2, c3 = t.c3, s3 = t.s3;

  auto& SIGMA = run.MEC.SIGMA;
  auto& A = run.MEC.A;
  auto& T = run.MEC.T;
  SIGMA(1) = (2.0f - R) / 3.0f;
  SIGMA(2) = (2.0f * R - 1.0f) / 3.0f;
  SIGMA(3) = (1.0f + R) / (-3.0f);

  A(1, 1) = c1 * c3 - s1 * s3 * c2;
  A(1, 2) = s1 * c3 + c1 * s3 * c2;
  A(1, 3) = s2 * s3;
  A(2, 1) = -(c1 * s3 + s1 * c3 * c2);
  A(2, 2) = c1 * c3 * c2 - s1 * s3;
  A(2, 3) = s2 * c3;
  A(3, 1) = s1 * s2;
  A(3, 2) = -c1 * s2;
  A(3, 3) = c2;

  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= i; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= 3; ++k) sum = sum + SIGMA(k) * A(k, i) * A(k, j);
      T(i, j) = sum;
      T(j, i) = sum;
    }
  }
  return t;
}

}  // namespace

void CHANG(RunState& run, float R, float PSI, float TETA, float PHI) {
  (void)tensorOf(run, R, PSI, TETA, PHI);
}

// Derivatives of the model, into MECD:
//   DSIGMA = dSIGMA/dR = (-1/3, 2/3, -1/3)
//   DA(i,j,p) = dA(i,j)/d(angle p), p = 1 PSI, 2 TETA, 3 PHI
//   G(l,m) = SUM_k [ (1-R)^2.DA(1,k,l).DA(1,k,m) + R^2.DA(3,k,l).DA(3,k,m) ],  l, m <= 3
//   G(4,l) = G(l,4) = 0,  G(4,4) = PI^2/4
//   DT(i,j,p) = SUM_k SIGMA(k).[DA(k,i,p).A(k,j) + DA(k,j,p).A(k,i)],  p <= 3
//   DT(i,j,4) = SUM_k DSIGMA(k).A(k,i).A(k,j)
void CHANGD(RunState& run, float R, float PSI, float TETA, float PHI) {
  const Trig t = tensorOf(run, R, PSI, TETA, PHI);
  const float c1 = t.c1, s1 = t.s1, c2 = t.c2, s2 = t.s2, c3 = t.c3, s3 = t.s3;
  const auto& A = run.MEC.A;
  const auto& SIGMA = run.MEC.SIGMA;
  auto& DA = run.MECD.DA;
  auto& G = run.MECD.G;
  auto& DSIGMA = run.MECD.DSIGMA;
  auto& DT = run.MECD.DT;

  DSIGMA(1) = -0.33333334f;
  DSIGMA(2) = 0.6666667f;
  DSIGMA(3) = -0.33333334f;

  // PSI turns every axis about the vertical.
  for (int i = 1; i <= 3; ++i) {
    DA(i, 1, 1) = -A(i, 2);
    DA(i, 2, 1) = A(i, 1);
    DA(i, 3, 1) = 0.0f;
  }
  // TETA
  DA(1, 1, 2) = s1 * s3 * s2;
  DA(1, 2, 2) = -s3 * c1 * s2;
  DA(1, 3, 2) = s3 * c2;
  DA(2, 1, 2) = s1 * c3 * s2;
  DA(2, 2, 2) = -c1 * c3 * s2;
  DA(2, 3, 2) = c2 * c3;
  DA(3, 1, 2) = s1 * c2;
  DA(3, 2, 2) = -c2 * c1;
  DA(3, 3, 2) = -s2;
  // PHI turns the SIGMA(1) and SIGMA(2) axes about the SIGMA(3) axis.
  for (int j = 1; j <= 3; ++j) {
    DA(1, j, 3) = A(2, j);
    DA(2, j, 3) = -A(1, j);
    DA(3, j, 3) = 0.0f;
  }

  const float W1 = (1.0f - R) * (1.0f - R);
  const float W3 = R * R;
  for (int l = 1; l <= 3; ++l) {
    for (int m = 1; m <= 3; ++m) {
      float sum = 0.0f;
      for (int k = 1; k <= 3; ++k)
        sum = sum + (W1 * DA(1, k, l) * DA(1, k, m) + W3 * DA(3, k, l) * DA(3, k, m));
      G(l, m) = sum;
    }
    G(4, l) = 0.0f;
    G(l, 4) = 0.0f;
  }
  G(4, 4) = 2.4674015f;

  for (int p = 1; p <= 3; ++p) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= i; ++j) {
        float sum = 0.0f;
        for (int k = 1; k <= 3; ++k)
          sum = sum + SIGMA(k) * (DA(k, i, p) * A(k, j) + DA(k, j, p) * A(k, i));
        DT(i, j, p) = sum;
        DT(j, i, p) = sum;
      }
    }
  }
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= i; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= 3; ++k) sum = sum + DSIGMA(k) * A(k, i) * A(k, j);
      DT(i, j, 4) = sum;
      DT(j, i, 4) = sum;
    }
  }
}

}  // namespace model

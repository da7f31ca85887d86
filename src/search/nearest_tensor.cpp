// Nearest tensor per datum: the smallest change of (PSI, TETA, PHI, R), in
// the parameter metric G, that makes the predicted slip direction of one
// datum meet its striation to first order.
#include "search/nearest_tensor.hpp"

#include <cmath>
#include <limits>

#include "search/axis_slopes.hpp"
#include "shared/run_state.hpp"

namespace search {

// Inverse of G by cofactors of its upper-left 3 × 3 block, R apart:
//   c11 = G22·G33 − G23·G32,  c21 = G31·G23 − G21·G33,  c31 = G21·G32 − G31·G22
//   E = (c11·G11 + c21·G12 + c31·G13)·G44
//   GI(1,1) = c11·G44/E,  GI(1,2) = c21·G44/E,  GI(1,3) = c31·G44/E
//   GI(2,2) = (G11·G33 − G31·G13)·G44/E,  GI(3,3) = (G11·G22 − G21·G12)·G44/E
//   GI(2,3) = −(G11·G32 − G31·G12)·G44/E,  GI(4,4) = 1/G44
// symmetric, zero off the diagonal in row and column 4.
// A block the metric cannot measure (E = 0) gets a zero inverse block, so
// that no angle moves; likewise GI(4,4) = 0 when G44 = 0.
void MB01B(Mat4& GM) {
  const Mat4 G = GM;
  const float c11 = G(2, 2) * G(3, 3) - G(2, 3) * G(3, 2);
  const float c21 = G(3, 1) * G(2, 3) - G(2, 1) * G(3, 3);
  const float c31 = G(2, 1) * G(3, 2) - G(3, 1) * G(2, 2);
  const float E = (c11 * G(1, 1) + c21 * G(1, 2) + c31 * G(1, 3)) * G(4, 4);
  const float G44 = G(4, 4);

  Mat4 GI{};
  if (E != 0.0f) {
    GI(1, 1) = c11 * G44 / E;
    GI(1, 2) = c21 * G44 / E;
    GI(1, 3) = c31 * G44 / E;
    GI(2, 2) = (G(1, 1) * G(3, 3) - G(3, 1) * G(1, 3)) * G44 / E;
    GI(3, 3) = (G(1, 1) * G(2, 2) - G(2, 1) * G(1, 2)) * G44 / E;
    GI(2, 3) = -(G(1, 1) * G(3, 2) - G(3, 1) * G(1, 2)) * G44 / E;
  }
  GI(2, 1) = GI(1, 2);
  GI(3, 1) = GI(1, 3);
  GI(3, 2) = GI(2, 3);
  GI(4, 4) = G44 != 0.0f ? 1.0f / G44 : 0.0f;
  GM = GI;
}

// cs = STRIA·SP clamped to [−1, 1];  ST = arccos(cs);  Q = √(1 − cs²)·ST
// J(p) = DSP(·,p)·STRIA,  H = GI·J,  M = J·H
// DX2 = Q²/M,  DX = Q·H/M             (J·DX = Q, least DXᵀ·G·DX)
// per axis k, (x, y, z) = A(k,·), h² = x² + y²,  ΔA(l) = Σp≤3 DA(k,l,p)·DX(p):
//   DDIRE(k) = 180·(ΔA1·y/h² + ΔA2·(−x/h²))/3.14
//   DPEN(k)  = 180·(ΔA1·(−x·z/h) + ΔA2·(−y·z/h) + ΔA3·h)/3.14, negated if z < 0
//   DSIG(k)  = DX(4)·DSIGMA(k)
// M = 0 (no free parameter moves the predicted direction): DX = 0, and
// DX2 = 0 if the datum already fits (Q = 0), +∞ otherwise.
// A vertical axis (h = 0) has no azimuth: DDIRE = 0, and its plunge falls
// by the tilt, DPEN = −180·√(ΔA1² + ΔA2²)/3.14.
void RECHER(const RunState& run, const Vec3& STRIA, const Vec3& SP, const Mat3x4& DSP, const Mat4& GI, Vec4& DX,
            float& ST, float& DX2, Vec3& DPEN, Vec3& DDIRE, Vec3& DSIG) {
  const auto& A = run.MEC.A;
  const auto& DA = run.MECD.DA;
  const auto& DSIGMA = run.MECD.DSIGMA;

  float cs = 0.0f;
  for (int l = 1; l <= 3; ++l) cs = cs + STRIA(l) * SP(l);
  if (cs > 1.0f) cs = 1.0f;
  if (cs < -1.0f) cs = -1.0f;
  ST = std::acos(cs);
  const float Q = std::sqrt(1.0f - cs * cs) * ST;

  Vec4 J{};
  for (int p = 1; p <= 4; ++p) {
    float s = 0.0f;
    for (int l = 1; l <= 3; ++l) s = s + DSP(l, p) * STRIA(l);
    J(p) = s;
  }
  Vec4 H{};
  for (int p = 1; p <= 4; ++p) {
    float s = 0.0f;
    for (int q = 1; q <= 4; ++q) s = s + GI(p, q) * J(q);
    H(p) = s;
  }
  float M = 0.0f;
  for (int p = 1; p <= 4; ++p) M = M + J(p) * H(p);

  if (M == 0.0f) {
    DX2 = Q == 0.0f ? 0.0f : std::numeric_limits<float>::infinity();
    for (int p = 1; p <= 4; ++p) DX(p) = 0.0f;
  } else {
    DX2 = Q * Q / M;
    for (int p = 1; p <= 4; ++p) DX(p) = Q * H(p) / M;
  }

  for (int k = 1; k <= 3; ++k) {
    const AxisSlopes a = axisSlopes(A, k);
    float dA[4];
    for (int l = 1; l <= 3; ++l) {
      float s = 0.0f;
      for (int p = 1; p <= 3; ++p) s = s + DA(k, l, p) * DX(p);
      dA[l] = s;
    }
    if (a.h2 == 0.0f) {
      DDIRE(k) = 0.0f;
      DPEN(k) = -(180.0f * std::sqrt(dA[1] * dA[1] + dA[2] * dA[2])) / angles::PI_DEGREES;
    } else {
      // The azimuth change rounds (dA1·y)/h², not dA1·(y/h²).
      DDIRE(k) = 180.0f * (dA[1] * a.y / a.h2 + dA[2] * a.GA[2]) / angles::PI_DEGREES;
      DPEN(k) = 180.0f * (dA[1] * a.GP[1] + dA[2] * a.GP[2] + dA[3] * a.GP[3]) / angles::PI_DEGREES;
      if (a.z < 0.0f) DPEN(k) = -DPEN(k);
    }
    DSIG(k) = DX(4) * DSIGMA(k);
  }
}

}  // namespace search

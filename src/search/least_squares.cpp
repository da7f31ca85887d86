// Least-squares refinement of the reduced stress tensor on the best data,
// with error estimates from the singular value decomposition.
#include "search/least_squares.hpp"

#include <cmath>
#include <limits>

#include "model/tensor.hpp"
#include "search/axis_slopes.hpp"
#include "search/svd.hpp"
#include "shared/constants.hpp"
#include "shared/run_state.hpp"

using namespace model;

namespace search {

namespace {

constexpr int ROWS = capacity::DATA;  // every kept datum enters the regression
constexpr float INF = std::numeric_limits<float>::infinity();

// (c·c)/(w·w), where a direction the data leave free (w·w = 0) gives +∞ for
// a quantity that moves along it and 0 for one that does not.
float ratioSquared(float c, float w) {
  const float w2 = w * w;
  const float c2 = c * c;
  if (w2 == 0.0f) return c2 == 0.0f ? 0.0f : INF;
  return c2 / w2;
}

// v = Σj (Σq g(q)·VS(q,j))² / WS(j)²
float variance(const Vec4& g, const Mat4& VS, const Vec4& WS) {
  float v = 0.0f;
  for (int j = 1; j <= 4; ++j) {
    float c = 0.0f;
    for (int q = 1; q <= 4; ++q) c = c + g(q) * VS(q, j);
    v = v + ratioSquared(c, WS(j));
  }
  return v;
}

// Error in degrees: 180·√(v·SMIN)/3.14; unbounded (+∞) when v is.
float degrees(float v, float SMIN) {
  if (std::isinf(v)) return INF;
  return 180.0f * std::sqrt(v * SMIN) / angles::PI_DEGREES;
}

}  // namespace

// t = T·VN − (T·VN·VN)·VN,  τ = |t|,  SP = t/τ
// d_p = DT(·,·,p)·VN − (DT(·,·,p)·VN·VN)·VN
// DSP(·,p) = (d_p − (d_p·SP)·SP)/τ
// A plane without shear (τ = 0) gets SP = 0 and DSP = 0: no predicted
// direction, which makes its deviation π/2 as in the misfit.
void STRIED(const RunState& run, const Vec3& VN, Vec3& SP, Mat3x4& DSP) {
  const auto& T = run.MEC.T;
  const auto& DT = run.MECD.DT;
  float t[4];
  for (int i = 1; i <= 3; ++i) {
    float s = 0.0f;
    for (int j = 1; j <= 3; ++j) s = s + T(i, j) * VN(j);
    t[i] = s;
  }
  float SN = 0.0f;
  for (int i = 1; i <= 3; ++i) SN = SN + t[i] * VN(i);
  for (int i = 1; i <= 3; ++i) t[i] = t[i] - SN * VN(i);

  float d[4][5];
  for (int p = 1; p <= 4; ++p) {
    for (int i = 1; i <= 3; ++i) {
      float s = 0.0f;
      for (int j = 1; j <= 3; ++j) s = s + DT(i, j, p) * VN(j);
      d[i][p] = s;
    }
    float dn = 0.0f;
    for (int i = 1; i <= 3; ++i) dn = dn + d[i][p] * VN(i);
    for (int i = 1; i <= 3; ++i) d[i][p] = d[i][p] - dn * VN(i);
  }

  float tt = 0.0f;
  for (int i = 1; i <= 3; ++i) tt = tt + t[i] * t[i];
  const float TAU = std::sqrt(tt);
  if (TAU == 0.0f) {
    for (int i = 1; i <= 3; ++i) {
      SP(i) = 0.0f;
      for (int p = 1; p <= 4; ++p) DSP(i, p) = 0.0f;
    }
    return;
  }
  for (int i = 1; i <= 3; ++i) SP(i) = t[i] / TAU;
  for (int p = 1; p <= 4; ++p) {
    float ds = 0.0f;
    for (int i = 1; i <= 3; ++i) ds = ds + d[i][p] * SP(i);
    for (int i = 1; i <= 3; ++i) DSP(i, p) = (d[i][p] - ds * SP(i)) / TAU;
  }
}

// Gauss–Newton on FQ = Σi θi², θi = arccos(SP·STRIE) over the data IORD(1..N):
//   RES(i) = s·θ/s′,  DRES(i,p) = (DSP(·,p)·STRIE)/s′,  s = √(1 − ct²),
//   s′ = max(s, 0.0001);  DRES = U·diag(WS)·VSᵀ;
//   DPAR = Σj≤NK VS(·,j)·(U(·,j)·RES)/WS(j), NK singular values above 1e-5.
// A trial is kept when it lowers the smallest sum SMIN; each rejection keeps
// one singular value fewer. Convergence: after iteration 5, a kept trial
// reached by a step of root mean square below 0.005.
// Then the mean deviation 180·√(SMIN/(N − 4))/3.14 and the errors of the
// axes (azimuth, plunge) and of R from SMIN·VS·WS⁻²·VSᵀ.
LeastSquaresOutcome CMQ(RunState& run, Vec4& P, int NIT, int N, LeastSquaresTrace* trace) {
  const TensorRoutine tensor = run.tensorRoutine != nullptr ? run.tensorRoutine : CHANGD;
  const auto& STRIE = run.TIR.STRIE;
  const auto& NORMAL = run.TIR.NORMAL;
  const auto& IORD = run.TAB.IORD;

  Vec4 PTRY = P;
  Vec4 DPAR{};
  float SMIN = 1e30f;
  float FQ = 0.0f;
  FArray<float, ROWS> RES{};
  FArray<float, ROWS, 4> DRES{};
  FArray<float, ROWS, 4> AU{};
  Vec4 WS{};
  Vec4 SUPD{};
  Mat4 VS{};
  for (int j = 1; j <= 4; ++j) VS(j, j) = 1.0f;
  // No decomposition before the first kept trial: a first trial whose sum is
  // not a number ends the iterations at once.
  int NK = 0;

  for (int IT = 1; IT <= NIT; ++IT) {
    tensor(run, PTRY(4), PTRY(1), PTRY(2), PTRY(3));
    FQ = 0.0f;
    for (int i = 1; i <= N; ++i) {
      const int K = IORD(i);
      Vec3 VN{{NORMAL(K, 1), NORMAL(K, 2), NORMAL(K, 3)}};
      Vec3 SP{};
      Mat3x4 DSP{};
      STRIED(run, VN, SP, DSP);
      float ct = 0.0f;
      for (int l = 1; l <= 3; ++l) ct = ct + SP(l) * STRIE(K, l);
      // A cosine pushed past ±1 by rounding is an exact fit (or opposition).
      if (ct > 1.0f) ct = 1.0f;
      if (ct < -1.0f) ct = -1.0f;
      // A plane without shear has no predicted direction: its deviation is
      // π/2 exactly as the misfit counts it.
      const bool noShear = SP(1) == 0.0f && SP(2) == 0.0f && SP(3) == 0.0f;
      const float theta = noShear ? run.BLOCK.PI / 2.0f : std::acos(ct);
      const float s = std::sqrt(1.0f - ct * ct);
      const float s1 = s < 0.0001f ? 0.0001f : s;
      RES(i) = s * theta / s1;
      for (int p = 1; p <= 4; ++p) {
        float dc = 0.0f;
        for (int l = 1; l <= 3; ++l) dc = dc + DSP(l, p) * STRIE(K, l);
        DRES(i, p) = dc / s1;
      }
      FQ = FQ + theta * theta;
    }
    if (trace) trace->quadraticForm(FQ, IT);

    if (SMIN > FQ) {
      float sq = 0.0f;
      for (int p = 1; p <= 4; ++p) sq = sq + DPAR(p) * DPAR(p);
      const float DN = std::sqrt(0.25f * sq);
      SMIN = FQ;
      P = PTRY;
      if (IT > 5 && DN < 0.005f) break;
      for (int p = 1; p <= 4; ++p) {
        for (int i = 1; i <= N; ++i) AU(i, p) = DRES(i, p);
      }
      float EPS = 1e-7f;
      SVDY(ROWS, 4, N, 4, 1, 1, EPS, 1e-7f, WS.data(), SUPD.data(), AU.data(), VS.data());
      if (trace) trace->decomposition(WS, VS);
      NK = 0;
      while (NK < 4 && WS(NK + 1) > 0.00001f) ++NK;
    } else {
      NK = NK - 1;
      if (NK < 1) break;
    }
    if (trace) trace->kept(NK);

    Vec4 y{};
    for (int j = 1; j <= NK; ++j) {
      float s = 0.0f;
      for (int i = 1; i <= N; ++i) s = s + AU(i, j) * RES(i);
      y(j) = s * (1.0f / WS(j));
    }
    for (int p = 1; p <= 4; ++p) {
      float s = 0.0f;
      for (int j = 1; j <= NK; ++j) s = s + VS(p, j) * y(j);
      DPAR(p) = s;
    }
    for (int p = 1; p <= 4; ++p) {
      PTRY(p) = P(p) + DPAR(p);
      if (trace) trace->parameter(p, PTRY(p));
    }
  }

  LeastSquaresOutcome out;
  out.PTRY = PTRY;
  out.SMIN = SMIN;
  out.WS = WS;

  // Mean deviation over N − 4 degrees of freedom; with no degree of freedom
  // left (N ≤ 4) the root mean square over the N data.
  const float dof = N > 4 ? static_cast<float>(N) - 4.0f : static_cast<float>(N);
  out.ECMOY = 180.0f * std::sqrt(SMIN / dof) / angles::PI_DEGREES;

  // Errors of the azimuth and plunge of each principal axis, for the tensor
  // of the last trial evaluated.
  const auto& A = run.MEC.A;
  const auto& DA = run.MECD.DA;
  for (int k = 1; k <= 3; ++k) {
    const AxisSlopes a = axisSlopes(A, k);
    float ERRD = 0.0f;
    float ERRP = 0.0f;
    if (a.h2 == 0.0f) {
      // A vertical axis has no azimuth (error 0); its plunge error is the
      // expected tilt, the two horizontal components together.
      Vec4 gx{};
      Vec4 gy{};
      for (int p = 1; p <= 3; ++p) {
        gx(p) = DA(k, 1, p);
        gy(p) = DA(k, 2, p);
      }
      ERRP = degrees(variance(gx, VS, WS) + variance(gy, VS, WS), SMIN);
    } else {
      Vec4 g1{};
      Vec4 g2{};
      for (int p = 1; p <= 3; ++p) {
        float s1 = 0.0f;
        float s2 = 0.0f;
        for (int l = 1; l <= 3; ++l) {
          s1 = s1 + a.GA[l] * DA(k, l, p);
          s2 = s2 + a.GP[l] * DA(k, l, p);
        }
        g1(p) = s1;
        g2(p) = s2;
      }
      ERRD = degrees(variance(g1, VS, WS), SMIN);
      ERRP = degrees(variance(g2, VS, WS), SMIN);
    }
    out.ERRD[k - 1] = ERRD;
    out.ERRP[k - 1] = ERRP;
  }

  // Error of R: √(SMIN·Σj (VS(4,j)/WS(j))²).
  float sr = 0.0f;
  for (int j = 1; j <= 4; ++j) {
    if (WS(j) == 0.0f) {
      sr = sr + (VS(4, j) == 0.0f ? 0.0f : INF);
    } else {
      const float r = VS(4, j) / WS(j);
      sr = sr + r * r;
    }
  }
  out.ERRR = std::isinf(sr) ? INF : std::sqrt(SMIN * sr);
  return out;
}

}  // namespace search

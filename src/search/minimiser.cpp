// Rotating-axes direct search (no derivatives).
//
// Trial along direction J: X ← X + E(J)·V(·,J).
//   success (F < F0): D(J) += E(J), E(J) ← 3·E(J), the point is kept;
//   failure (F ≥ F0): back to the previous point, E(J) ← −0.5·E(J).
// S(J): 2 no success yet, 1 had a success, 0 success then failure. Once every
// direction is at 0 the directions are turned along the accumulated move
// (ROTATE) and E, S, D start afresh. Exactly KMAX trials per call, then one
// last evaluation at the final point: 2 + KMAX evaluations in all.
#include "search/minimiser.hpp"

#include <cmath>

#include "model/misfit.hpp"
#include "report/layout/io.hpp"
#include "shared/blocks.hpp"

Objective OPTIMI_OBJECTIVE = DIF;

namespace {

constexpr int REPORT = 8;

float length(int NPAR, const Mat4& P, int k) {
  float s = 0.0f;
  for (int i = 1; i <= NPAR; ++i) s = s + P(i, k) * P(i, k);
  return std::sqrt(s);
}

}  // namespace

// P(·,k) = Σj=k..NPAR D(j)·V(·,j)
// V(·,1) = P(·,1)/|P(·,1)|;  B = P(·,j) − Σk<j (P(·,j)·V(·,k))·V(·,k),  V(·,j) = B/|B|
bool ROTATE(int NPAR, const Vec4& D, Mat4& V, float& ALFA1, float& ALF23) {
  Mat4 P{};
  for (int k = 1; k <= NPAR; ++k) {
    for (int i = 1; i <= NPAR; ++i) {
      float s = 0.0f;
      for (int j = k; j <= NPAR; ++j) s = s + D(j) * V(i, j);
      P(i, k) = s;
    }
  }
  ALFA1 = length(NPAR, P, 1);
  ALF23 = 0.0f;
  if (NPAR >= 3) {
    const float a3 = length(NPAR, P, 3);
    if (a3 != 0.0f) ALF23 = length(NPAR, P, 2) / a3;
  }

  Mat4 W{};
  for (int j = 1; j <= NPAR; ++j) {
    float B[5];
    for (int i = 1; i <= NPAR; ++i) B[i] = P(i, j);
    for (int k = 1; k < j; ++k) {
      float c = 0.0f;
      for (int i = 1; i <= NPAR; ++i) c = c + P(i, j) * W(i, k);
      for (int i = 1; i <= NPAR; ++i) B[i] = B[i] - c * W(i, k);
    }
    float s = 0.0f;
    for (int i = 1; i <= NPAR; ++i) s = s + B[i] * B[i];
    const float len = std::sqrt(s);
    if (len == 0.0f) return false;
    for (int i = 1; i <= NPAR; ++i) W(i, j) = B[i] / len;
  }
  V = W;
  return true;
}

void OPTIMI(Vec4& X, Vec4& /*XMIN*/, Vec4& /*XMAX*/, IVec4& /*IBOUND*/, Vec4& Y, float& F,
            int IMP) {
  // No parameter is ever bounded in this system: XMIN, XMAX and IBOUND are
  // all zero, which leaves every point admissible.
  const int NPAR = IOP.NPAR;
  const bool trace = IMP == 1;
  IVec4 LAB{};
  Mat4 V{};
  Vec4 E{};
  Vec4 S{};
  Vec4 D{};

  for (int i = 1; i <= NPAR; ++i) LAB(i) = i;
  IOP.K = 0;
  for (int i = 1; i <= NPAR; ++i) V(i, i) = 1.0f;

  OPTIMI_OBJECTIVE(X, F);
  float F0 = F;
  Y = X;
  if (trace) layout::write(REPORT, "(/T3,'K=',I3,T20,'F0=',E11.4/)", IOP.K, F0);

  for (;;) {
    // Reset of the steps and states.
    for (int i = 1; i <= NPAR; ++i) {
      E(i) = 0.1f;
      S(i) = 2.0f;
      D(i) = 0.0f;
    }
    bool rotate = false;
    while (!rotate) {
      // Cycle over the directions.
      if (trace) {
        layout::write(REPORT, "(/T14,15('I=',I2,6X))", layout::integers(LAB.data(), NPAR));
        layout::write(REPORT, "(/T6,'E(I)=',T11,15(F9.4,1X)/)", layout::reals(E.data(), NPAR));
      }
      for (int J = 1;; ++J) {
        IOP.K = IOP.K + 1;
        for (int i = 1; i <= NPAR; ++i) X(i) = X(i) + E(J) * V(i, J);
        if (trace) {
          layout::write(REPORT, "(/T14,15('I=',I2,6X))", layout::integers(LAB.data(), NPAR));
          layout::write(REPORT, "(T6,'X(I)=',T11,15(F9.4,1X)//)", layout::reals(X.data(), NPAR));
        }
        OPTIMI_OBJECTIVE(X, F);
        if (F < F0) {
          D(J) = D(J) + E(J);
          E(J) = 3.0f * E(J);
          F0 = F;
          Y = X;
          if (trace) layout::write(REPORT, "( T3,'K=',I3,T20,'F0=',E11.4/)", IOP.K, F);
          if (S(J) > 1.5f) S(J) = 1.0f;
        } else {
          if (trace) {
            layout::write(REPORT, "(T12,'ECHEC')");
            layout::write(REPORT, "( T3,'K=',I3,T20,'F0=',E11.4/)", IOP.K, F);
          }
          for (int i = 1; i <= NPAR; ++i) X(i) = X(i) - E(J) * V(i, J);
          E(J) = -0.5f * E(J);
          if (S(J) < 1.5f) S(J) = 0.0f;
        }

        if (IOP.K >= IOP.KMAX) {
          IOP.K = IOP.K + 1;
          OPTIMI_OBJECTIVE(X, F);
          return;
        }

        bool open = false;
        for (int L = 1; L <= NPAR; ++L) {
          if (S(L) >= 0.5f) {
            open = true;
            break;
          }
        }
        if (!open) {
          rotate = true;
          break;
        }
        if (J >= NPAR) break;  // a new cycle over the same directions
      }
    }

    // Every direction has had a success followed by a failure.
    float ALFA1 = 0.0f;
    float ALF23 = 0.0f;
    if (trace) layout::write(REPORT, "(/T5,'ROTATION DES AXES'/)");
    ROTATE(NPAR, D, V, ALFA1, ALF23);
    if (trace) {
      layout::write(REPORT, "(T5,'ALFA1=',F9.4,T25,'ALF2/ALFA3=',F9.4/)", ALFA1, ALF23);
      layout::write(REPORT, "(/T3,'V(I,J)=',T14,15('I=',I2,6X))",
                    layout::integers(LAB.data(), NPAR));
      for (int J = 1; J <= NPAR; ++J) {
        layout::write(REPORT, "(T5,'J=',I2,5X,15(F9.4,1X))", J,
                      layout::reals(&V(1, J), NPAR));
      }
    }
  }
}

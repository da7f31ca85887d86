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
#include "shared/run_state.hpp"

using namespace model;

namespace search {

namespace {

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

void OPTIMI(RunState& run, Vec4& X, Vec4& Y, float& F, MinimiserTrace* trace) {
  // No parameter is ever bounded: every point is admissible.
  const int NPAR = run.IOP.NPAR;
  const Objective objective = run.objective != nullptr ? run.objective : DIF;
  Mat4 V{};
  Vec4 E{};
  Vec4 S{};
  Vec4 D{};

  run.IOP.K = 0;
  for (int i = 1; i <= NPAR; ++i) V(i, i) = 1.0f;

  objective(run, X, F);
  float F0 = F;
  Y = X;
  if (trace) trace->start(run.IOP.K, F0);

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
      if (trace) trace->steps(NPAR, E);
      for (int J = 1;; ++J) {
        run.IOP.K = run.IOP.K + 1;
        for (int i = 1; i <= NPAR; ++i) X(i) = X(i) + E(J) * V(i, J);
        if (trace) trace->point(NPAR, X);
        objective(run, X, F);
        if (F < F0) {
          D(J) = D(J) + E(J);
          E(J) = 3.0f * E(J);
          F0 = F;
          Y = X;
          if (trace) trace->success(run.IOP.K, F);
          if (S(J) > 1.5f) S(J) = 1.0f;
        } else {
          if (trace) trace->failure(run.IOP.K, F);
          for (int i = 1; i <= NPAR; ++i) X(i) = X(i) - E(J) * V(i, J);
          E(J) = -0.5f * E(J);
          if (S(J) < 1.5f) S(J) = 0.0f;
        }

        if (run.IOP.K >= run.IOP.KMAX) {
          run.IOP.K = run.IOP.K + 1;
          objective(run, X, F);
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
    ROTATE(NPAR, D, V, ALFA1, ALF23);
    if (trace) trace->rotation(NPAR, ALFA1, ALF23, V);
  }
}

}  // namespace search

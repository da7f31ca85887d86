// Relabelling of the principal axes so that R lies in [0, 1].
//
//   R > 1:  SIGMA(2) above SIGMA(1); exchange them about the SIGMA(3) axis:
//           PHI <- PHI + pi/2 (less pi when above pi),  R <- 1/R
//   R < 0:  SIGMA(2) below SIGMA(3); the SIGMA(2) axis becomes the SIGMA(3) axis:
//           rows of A turned downward, angles from e1 = row 1 and e3 = row 2,
//           R <- R/(R - 1)
#include <cmath>

#include "model/axes.hpp"
#include "model/unit_range.hpp"
#include "shared/run_state.hpp"

namespace model {

namespace {
constexpr float PI = angles::PI;
constexpr float TWO_PI = angles::TWO_PI;
}  // namespace

bool anglesFromAxes(float e1x, float e1y, float e3x, float e3y, float e3z, float D0, float& PSI,
                    float& TETA, float& PHI) {
  const float d = std::sqrt(e3y * e3y + e3x * e3x);
  if (!(d > D0)) return false;
  const float f2 = e3y / d;
  const float f3 = -e3x / d;
  PHI = PI - model::acosUnit(e1x * f2 + e1y * f3);
  TETA = model::acosUnit(-e3z);
  PSI = model::asinUnit(f3);
  if (f2 < 0.0f) PSI = PI - PSI;
  if (PSI < 0.0f) PSI = PSI + TWO_PI;
  return true;
}

void RECTIF(RunState& run, float& PSI, float& TETA, float& PHI, float& R) {
  if (R >= 0.0f && R <= 1.0f) return;

  if (R > 1.0f) {
    PHI = PHI + PI / 2.0f;
    if (PHI > PI) PHI = PHI - PI;
    R = 1.0f / R;
    return;
  }
  if (!(R < 0.0f)) return;  // not a number: nothing to relabel

  auto& A = run.MEC.A;
  for (int k = 1; k <= 3; ++k) {
    if (A(k, 3) > 0.0f) {
      A(k, 1) = -A(k, 1);
      A(k, 2) = -A(k, 2);
      A(k, 3) = -A(k, 3);
    }
  }
  if (!anglesFromAxes(A(1, 1), A(1, 2), A(2, 1), A(2, 2), A(2, 3), 0.0001f, PSI, TETA, PHI)) {
    // The SIGMA(2) axis is vertical: the new SIGMA(3) axis is vertical, and
    // (cos PSI, sin PSI, 0) is the SIGMA(1) axis up to its sign.
    PHI = 0.0f;
    TETA = 0.0f;
    PSI = std::atan2(A(1, 2), A(1, 1));
    if (PSI < 0.0f) PSI = PSI + TWO_PI;
    if (PSI >= TWO_PI || PSI == 0.0f) PSI = 0.0f;  // [0, 2 pi), never -0
  }
  R = R / (R - 1.0f);
}

}  // namespace model

/*
 * Builds the results block of one parameter vector. RECTIF corrects the vector and CHANG rebuilds
 * MEC from it. The axes are turned downward and projected to plunge and azimuth, and then a ranked
 * SOMME supplies the misfits.
 */
#include "model/results.hpp"

#include <cmath>

#include "model/axes.hpp"
#include "model/misfit.hpp"
#include "model/tensor.hpp"
#include "shared/constants.hpp"
#include "shared/run_state.hpp"

namespace model {

TensorBlock resultsBlock(RunState& run, float& R, float& PSI, float& TETA, float& PHI, Vec3& PEN, Vec3& DIRE) {
  // RECTIF reads the axes of MEC when R < 0: make them those of this vector.
  if (R < 0.0f) CHANG(run, R, PSI, TETA, PHI);
  RECTIF(run, PSI, TETA, PHI, R);
  CHANG(run, R, PSI, TETA, PHI);

  for (int k = 1; k <= 3; ++k) {
    // Negating every row with z >= 0 leaves z <= 0, so 1 - z >= 1 and the projections below never
    // divide by zero.
    if (run.MEC.A(k, 3) >= 0.0f) {
      for (int j = 1; j <= 3; ++j) run.MEC.A(k, j) = -run.MEC.A(k, j);
    }
  }
  const auto AXES = run.MEC.A;  // the downward axes (the misfit below recomputes A)

  for (int k = 1; k <= 3; ++k) {
    const float x = run.MEC.A(k, 1);
    const float y = run.MEC.A(k, 2);
    const float z = run.MEC.A(k, 3);
    const float XI = x / (1.0f - z);
    const float ETA = y / (1.0f - z);
    // Worked values: a horizontal axis gives XI^2 + ETA^2 = 1 and atan = PI/4, so PEN is about 0;
    // a vertical axis gives XI = ETA = 0, so PEN = 90.
    PEN(k) = 90.0f - 360.0f * std::atan(std::sqrt(XI * XI + ETA * ETA)) / angles::PI_RESULTS;
    if (XI == 0.0f && ETA == 0.0f) {
      DIRE(k) = 0.0f;
    } else {
      DIRE(k) = 90.0f - 180.0f * std::atan2(ETA, XI) / angles::PI_RESULTS;
      if (DIRE(k) < 0.0f) DIRE(k) = DIRE(k) + 360.0f;
    }
  }

  const float RAPPORT = (run.MEC.SIGMA(2) - run.MEC.SIGMA(3)) / (run.MEC.SIGMA(1) - run.MEC.SIGMA(3));

  float FLOC = 0.0f;
  float FTOT = 0.0f;
  // IRANK 1 ranks the data afresh, so TAB.IORD matches this tensor for whatever reads the order
  // afterwards.
  SOMME(run, FLOC, FTOT, R, PSI, TETA, PHI, 1);

  TensorBlock B;
  B.PSI = PSI;
  B.TETA = TETA;
  B.PHI = PHI;
  B.R = R;
  for (int k = 1; k <= 3; ++k) {
    B.sigma[k - 1] = PrincipalAxis{run.MEC.SIGMA(k), DIRE(k), PEN(k)};
    for (int j = 1; j <= 3; ++j) {
      B.T[k - 1][j - 1] = run.MEC.T(k, j);
      B.axes[k - 1][j - 1] = AXES(k, j);
    }
  }
  B.ratio = RAPPORT;
  B.misfitBest = FLOC;
  B.misfitAll = FTOT;
  return B;
}

}  // namespace model

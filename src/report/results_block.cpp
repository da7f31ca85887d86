// Results block of one tensor: principal values and axes, ratio, misfits.
#include "report/results_block.hpp"

#include <cmath>

#include "model/misfit.hpp"
#include "model/axes.hpp"
#include "model/tensor.hpp"
#include "layout/io.hpp"
#include "context/run_context.hpp"

// Canonical form: RECTIF, then CHANG for the corrected (R, PSI, TETA, PHI).
// Axis k = row k of A, turned downward (z >= 0 negated), then with
//   XI = x/(1 - z), ETA = y/(1 - z)     (lower-hemisphere stereographic point)
//   PEND(k) = 90 - 360 atan(sqrt(XI^2 + ETA^2))/3.1415929
//   DIR(k)  = 90 - 180 atan2(ETA, XI)/3.1415929, plus 360 when negative.
// A vertical axis (XI = ETA = 0) has no azimuth: its DIRECTION is 0.0 (north).
// Ratio (SIGMA(2) - SIGMA(3))/(SIGMA(1) - SIGMA(3)); misfits from a ranked SOMME.
TensorBlock SORTIE(RunContext& run, float& R, float& PSI, float& TETA, float& PHI, Vec3& PEN,
                   Vec3& DIRE) {
  // RECTIF reads the axes of MEC when R < 0: make them those of this vector.
  if (R < 0.0f) CHANG(run, R, PSI, TETA, PHI);
  RECTIF(run, PSI, TETA, PHI, R);
  CHANG(run, R, PSI, TETA, PHI);

  layout::write(run.io, REPORT_UNIT, "(//,T10,80A1,//)", layout::characters(run.MODI2.TITRE.c, 80));
  layout::write(run.io, REPORT_UNIT,
                "(/,2X,'N0',5X,'TENSEUR EN X Y Z ',12X,    'DANS LES AXES PRINCIPAUX',2X,16(1H*),/)");

  for (int k = 1; k <= 3; ++k) {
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
    PEN(k) = 90.0f - 360.0f * std::atan(std::sqrt(XI * XI + ETA * ETA)) / angles::PI_RESULTS;
    if (XI == 0.0f && ETA == 0.0f) {
      DIRE(k) = 0.0f;
    } else {
      DIRE(k) = 90.0f - 180.0f * std::atan2(ETA, XI) / angles::PI_RESULTS;
      if (DIRE(k) < 0.0f) DIRE(k) = DIRE(k) + 360.0f;
    }
    const std::int32_t kk = k;
    layout::write(run.io, REPORT_UNIT,
                  "(1X,'    SIGMA(',I1,')=',F9.5,      '    DIRECTION',F7.1,'    PENDAGE',F7.1)",
                  kk, run.MEC.SIGMA(k), DIRE(k), PEN(k));
  }

  const float RAPPORT = (run.MEC.SIGMA(2) - run.MEC.SIGMA(3)) / (run.MEC.SIGMA(1) - run.MEC.SIGMA(3));
  layout::write(run.io, REPORT_UNIT, "(//,10X,'RAPPORT R =',F6.2,//)", RAPPORT);

  float FLOC = 0.0f;
  float FTOT = 0.0f;
  SOMME(run, FLOC, FTOT, R, PSI, TETA, PHI, 1);

  layout::write(run.io, REPORT_UNIT, "(2X,'LA FONCTION A MINIMIMISER EST EGALE A:',F8.4)", FLOC);
  layout::write(run.io, REPORT_UNIT, "(2X,'POUR LES ',I3,'PREMIERES DONNEES TRIEES PAR LE PROGRAMME')", run.IND.IND);
  layout::write(run.io, REPORT_UNIT, "(2X,'LA FONCTION A MINIMIMISER EST EGALE A:',F8.4)", FTOT);
  layout::write(run.io, REPORT_UNIT, "(2X,'POUR L''ENSEMBLE DU PAQUET')");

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

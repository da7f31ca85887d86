// Results block of one tensor: principal values and axes, ratio, misfits.
#include "report/results_block.hpp"

#include <cstdint>

#include "context/run_context.hpp"
#include "layout/io.hpp"
#include "model/results.hpp"

using namespace model;

namespace report {

// The block is computed and normalised first. Then the title, the three principal lines, the ratio
// and both misfits are written, and the caller receives the same numbers.
TensorBlock SORTIE(RunContext& run, float& R, float& PSI, float& TETA, float& PHI, Vec3& PEN,
                   Vec3& DIRE) {
  const TensorBlock B = model::resultsBlock(run, R, PSI, TETA, PHI, PEN, DIRE);

  layout::write(run.io, REPORT_UNIT, "(//,T10,80A1,//)", layout::characters(run.MODI2.TITRE.c, 80));
  layout::write(run.io, REPORT_UNIT,
                "(/,2X,'N0',5X,'TENSEUR EN X Y Z ',12X,    'DANS LES AXES PRINCIPAUX',2X,16(1H*),/)");
  for (int k = 1; k <= 3; ++k) {
    // The axis number is passed as a 32-bit integer for the I1 field.
    const std::int32_t kk = k;
    const PrincipalAxis& a = B.sigma[k - 1];
    layout::write(run.io, REPORT_UNIT,
                  "(1X,'    SIGMA(',I1,')=',F9.5,      '    DIRECTION',F7.1,'    PENDAGE',F7.1)",
                  kk, a.value, a.azimuth, a.plunge);
  }
  layout::write(run.io, REPORT_UNIT, "(//,10X,'RAPPORT R =',F6.2,//)", B.ratio);
  layout::write(run.io, REPORT_UNIT, "(2X,'LA FONCTION A MINIMIMISER EST EGALE A:',F8.4)", B.misfitBest);
  // IND is the count of best-ranked data that misfitBest covers; misfitAll, written next, covers
  // the whole set.
  layout::write(run.io, REPORT_UNIT, "(2X,'POUR LES ',I3,'PREMIERES DONNEES TRIEES PAR LE PROGRAMME')", run.IND.IND);
  layout::write(run.io, REPORT_UNIT, "(2X,'LA FONCTION A MINIMIMISER EST EGALE A:',F8.4)", B.misfitAll);
  layout::write(run.io, REPORT_UNIT, "(2X,'POUR L''ENSEMBLE DU PAQUET')");
  return B;
}

}  // namespace report

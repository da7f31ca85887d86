#include "data/fault_data.hpp"

#include <cstdint>
#include <string>

#include "data/data_record.hpp"
#include "data/datum_vectors.hpp"
#include "data/selection_rule.hpp"
#include "report/layout/io.hpp"
#include "report/layout/unit_table.hpp"
#include "shared/blocks.hpp"

namespace {
// Room for kept data in TIR and MODI1.
constexpr int MAXDATA = 300;
}  // namespace

// Title, then data records up to the first whose strike field is above 400.
// A datum is kept unless CONTRO leaves it out (ISEL not 1); kept data fill the
// slots K = 1, 2, ... in file order and NDATA = K - 1 at the end record.
void GEOLOG() {
  layout::Item TITLE = layout::characters(MODI2.TITRE.c, 80, 1);
  layout::read(4, "(80A1)", TITLE);
  if (EEETC.IECHO != 0) {
    layout::listWrite(8, " Resultats du traitement par le programme QUENOR");
    layout::listWrite(8);
    layout::write(8, "(1X,80A1)", layout::characters(MODI2.TITRE.c, 80, 1));
  }

  std::int32_t K = 1;
  DataRecord REC;
  for (;;) {
    readDataRecord(REC);
    if (REC.DIR > 400) {
      TIR.NDATA = K - 1;
      return;
    }
    if (EEETC.ISEL != 1) {
      std::int32_t FLAG = 0;
      CONTRO(REC.NUM, FLAG);
      if (FLAG == 1) continue;
    }
    if (K > MAXDATA) {
      layout::endRun("quenor: input error in " + std::string(layout::unitName(4)) + ", line " +
                     std::to_string(layout::linesRead(4)) + ": datum number " +
                     std::to_string(REC.NUM) + " would be kept datum " + std::to_string(K) +
                     ", beyond the limit of " + std::to_string(MAXDATA) + " kept data");
    }
    if (EEETC.IECHO != 0) echoDataRecord(REC);
    MODI1.NUM(K) = REC.NUM;
    Vec3 NORMAL{};
    Vec3 STRIE{};
    convertDatum(REC, NORMAL, STRIE);
    for (int J = 1; J <= 3; ++J) {
      TIR.NORMAL(K, J) = NORMAL(J);
      TIR.STRIE(K, J) = STRIE(J);
    }
    K = K + 1;
  }
}

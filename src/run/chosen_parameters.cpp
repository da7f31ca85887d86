#include "run/chosen_parameters.hpp"

#include <string>

#include "model/generator.hpp"
#include "report/layout/io.hpp"
#include "shared/blocks.hpp"

namespace {

// Iterations of the stage-2 minimisation, shown in the box.
constexpr std::int32_t NITER2 = 50;
// Fewest data the least-squares stage can take: as many rows as its 4
// parameters, and N - 4 in its mean deviation.
constexpr std::int32_t MININD = 5;

[[noreturn]] void reject(const std::string& WHAT) {
  layout::endRun("quenor: run control in " + std::string(layout::unitName(3)) + ", line " +
                 std::to_string(layout::linesRead(3)) + ", rejected: " + WHAT);
}

// The run-control values that cannot give a run end it here, before the
// generator is moved and before the rest of the box is written.
void checkRunControl(std::int32_t POURC, std::int32_t NTIR, std::int64_t IND64) {
  const std::int32_t INDX = TIRAZ.INDX;
  if (INDX < 1 || INDX > 6) {
    reject("INDX = " + std::to_string(INDX) +
           " (how the starting tensor is obtained) is outside the allowed range 1 to 6");
  }
  if (INDX < 5 && NTIR < 1) {
    reject("NTIR = " + std::to_string(NTIR) + " (number of random draws, INDX = " +
           std::to_string(INDX) + ") is below the allowed minimum 1");
  }
  if (TIR.NDATA == 0) {
    reject("NDATA = 0: no datum of the data file is kept by the selection (at least " +
           std::to_string(MININD) + " data are needed)");
  }
  if (IND64 < MININD || IND64 > TIR.NDATA) {
    reject("IND = POURC x NDATA / 100 = " + std::to_string(IND64) + " (POURC = " +
           std::to_string(POURC) + ", NDATA = " + std::to_string(TIR.NDATA) +
           ": number of best-fitting data in the misfit) is outside the allowed range " +
           std::to_string(MININD) + " to NDATA = " + std::to_string(TIR.NDATA));
  }
}

}  // namespace

// Box head with the title of the data file; the run control INDX, POURC,
// NTIR, ISEED, IMP (list-directed); ISEED values of the generator thrown
// away; the box lines of the chosen values; IND = (POURC NDATA) / 100.
void chosenParameters(std::int32_t& POURC, std::int32_t& NTIR, std::int32_t& IMP) {
  layout::write(8, "(//,T2,'*******************     PARAMETRES CHOISIS     ********************************')");
  layout::write(8, "(T2,'*',T80,'*')");
  layout::write(8, "(T2,'*  ',59A1,T80,'*')", layout::characters(MODI2.TITRE.c, 59, 1));
  layout::write(8, "(T2,'*  ',21A1,T80,'*')", layout::characters(MODI2.TITRE.c + 59, 21, 1));
  layout::write(8, "(T2,'*',T80,'*')");

  layout::listRead(3, TIRAZ.INDX, POURC, NTIR, TIRAZ.ISEED, IMP);
  // The product is formed in 64 bits: a huge POURC must not wrap into range.
  const std::int64_t IND64 = static_cast<std::int64_t>(POURC) * TIR.NDATA / 100;
  checkRunControl(POURC, NTIR, IND64);

  skipValues(TIRAZ.ISEED);

  layout::write(8, "(T2,'*  VALEUR DE INDX CHOISIE ',I1,T80,'*',/ ,T2,'*  POURC ENTAGE SERVANT A LA MINIMISATION  ',I3 ,T80,'*' ,/,T2,'*  NOMBRE  DE TIRAGES AU HASARD:   ',I3,T80,'*',/,T2,'*  NOMBRE SERVANT A CE TIRAGE  ',I9,T80,'*',/,T2,'*  NOMBRE DE TRIS DURANT LA MINIMISATION    ' ,I2,T80,'*')",
                TIRAZ.INDX, POURC, NTIR, TIRAZ.ISEED, NITER2);
  layout::write(8, "(T2,'*',T80,'*')");
  layout::listWrite(8, " *****************************************************************************");

  IND.IND = static_cast<std::int32_t>(IND64);
}

// INDX = 6: PSI, TETA, PHI, R read from the parameters file (list-directed)
// and shown below the box.
void imposedTensor(Vec4& X) {
  layout::listRead(3, X(1), X(2), X(3), X(4));
  layout::write(8, "(T2,'*     PSI=',F8.4,'  TETA=',F8.4,'  PHI=',F8.4,'  R=',F8.4,T80,'*')", X(1),
                X(2), X(3), X(4));
}

#include "run/parameters_file.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "model/generator.hpp"
#include "layout/integer_scan.hpp"
#include "layout/io.hpp"
#include "shared/run_context.hpp"

namespace {

// Fewest data the least-squares stage can take: as many rows as its 4
// parameters, and N - 4 in its mean deviation.
constexpr std::int32_t MININD = 5;

[[noreturn]] void reject(RunContext& run, const std::string& WHAT) {
  run.io.endRun("quenor: run control in " + std::string(run.io.unitName(PARAMETERS_UNIT)) + ", line " +
                 std::to_string(run.io.linesRead(PARAMETERS_UNIT)) + ", rejected: " + WHAT);
}

// The run-control values that cannot give a run end it here, before the
// generator is moved and before the rest of the box is written.
void checkRunControl(RunContext& run, std::int32_t POURC, std::int32_t NTIR, std::int64_t IND64) {
  const std::int32_t INDX = run.TIRAZ.INDX;
  if (INDX < 1 || INDX > 6) {
    reject(run, "INDX = " + std::to_string(INDX) +
           " (how the starting tensor is obtained) is outside the allowed range 1 to 6");
  }
  if (INDX < 5 && NTIR < 1) {
    reject(run, "NTIR = " + std::to_string(NTIR) + " (number of random draws, INDX = " +
           std::to_string(INDX) + ") is below the allowed minimum 1");
  }
  if (run.TIR.NDATA == 0) {
    reject(run, "NDATA = 0: no datum of the data file is kept by the selection (at least " +
           std::to_string(MININD) + " data are needed)");
  }
  if (IND64 < MININD || IND64 > run.TIR.NDATA) {
    reject(run, "IND = POURC x NDATA / 100 = " + std::to_string(IND64) + " (POURC = " +
           std::to_string(POURC) + ", NDATA = " + std::to_string(run.TIR.NDATA) +
           ": number of best-fitting data in the misfit) is outside the allowed range " +
           std::to_string(MININD) + " to NDATA = " + std::to_string(run.TIR.NDATA));
  }
}

}  // namespace

// Box head with the title of the data file; the run control INDX, POURC,
// NTIR, ISEED, IMP (list-directed); ISEED values of the generator thrown
// away; the box lines of the chosen values; IND = (POURC NDATA) / 100.
void chosenParameters(RunContext& run, std::int32_t& POURC, std::int32_t& NTIR, std::int32_t& IMP) {
  layout::write(run.io, REPORT_UNIT, "(//,T2,'*******************     PARAMETRES CHOISIS     ********************************')");
  layout::write(run.io, REPORT_UNIT, "(T2,'*',T80,'*')");
  layout::write(run.io, REPORT_UNIT, "(T2,'*  ',59A1,T80,'*')", layout::characters(run.MODI2.TITRE.c, 59, 1));
  layout::write(run.io, REPORT_UNIT, "(T2,'*  ',21A1,T80,'*')", layout::characters(run.MODI2.TITRE.c + 59, 21, 1));
  layout::write(run.io, REPORT_UNIT, "(T2,'*',T80,'*')");

  layout::listRead(run.io, PARAMETERS_UNIT, run.TIRAZ.INDX, POURC, NTIR, run.TIRAZ.ISEED, IMP);
  RunInputs& in = run.result.inputs;
  in.INDX = run.TIRAZ.INDX;
  in.POURC = POURC;
  in.NTIR = NTIR;
  in.ISEED = run.TIRAZ.ISEED;
  in.IMP = IMP;
  // The product is formed in 64 bits: a huge POURC must not wrap into range.
  const std::int64_t IND64 = static_cast<std::int64_t>(POURC) * run.TIR.NDATA / 100;
  checkRunControl(run, POURC, NTIR, IND64);

  skipValues(run.RANDOM, run.TIRAZ.ISEED);

  layout::write(run.io, REPORT_UNIT, "(T2,'*  VALEUR DE INDX CHOISIE ',I1,T80,'*',/ ,T2,'*  POURC ENTAGE SERVANT A LA MINIMISATION  ',I3 ,T80,'*' ,/,T2,'*  NOMBRE  DE TIRAGES AU HASARD:   ',I3,T80,'*',/,T2,'*  NOMBRE SERVANT A CE TIRAGE  ',I9,T80,'*',/,T2,'*  NOMBRE DE TRIS DURANT LA MINIMISATION    ' ,I2,T80,'*')",
                run.TIRAZ.INDX, POURC, NTIR, run.TIRAZ.ISEED, NITER2);
  layout::write(run.io, REPORT_UNIT, "(T2,'*',T80,'*')");
  layout::listWrite(run.io, REPORT_UNIT, " *****************************************************************************");

  run.IND.IND = static_cast<std::int32_t>(IND64);
  in.IND = run.IND.IND;
}

// The principal-axes record (list-directed) and its two box lines.
void imposedAxes(RunContext& run, float& R) {
  const std::int32_t INDX = run.TIRAZ.INDX;
  if (INDX == 1) return;
  auto& CHOSEN = run.CHOSEN;
  float RREAD;
  layout::listRead(run.io, PARAMETERS_UNIT, CHOSEN.DIR1, CHOSEN.PEND1, CHOSEN.DIR3, CHOSEN.PEND3, RREAD);
  RunInputs& in = run.result.inputs;
  in.DIR1 = CHOSEN.DIR1;
  in.PEND1 = CHOSEN.PEND1;
  in.DIR3 = CHOSEN.DIR3;
  in.PEND3 = CHOSEN.PEND3;
  in.R = RREAD;
  layout::write(run.io, REPORT_UNIT,
                "(T20,'    PARAMETRES CHOISIS,  SIGMA 1   DIR=',I3,'  PEND=',I2,T86,'*',/,T20,'*    SIGMA 3  DIR=',I3,'  PEND=',I2,'   R=',F7.4,T86,'*')",
                CHOSEN.DIR1, CHOSEN.PEND1, CHOSEN.DIR3, CHOSEN.PEND3, RREAD);
  if (INDX == 5) R = RREAD;
}

// INDX = 6: PSI, TETA, PHI, R read from the parameters file (list-directed)
// and shown below the box.
void imposedTensor(RunContext& run, Vec4& X) {
  layout::listRead(run.io, PARAMETERS_UNIT, X(1), X(2), X(3), X(4));
  run.result.inputs.PSI = X(1);
  run.result.inputs.TETA = X(2);
  run.result.inputs.PHI = X(3);
  run.result.inputs.R = X(4);
  layout::write(run.io, REPORT_UNIT, "(T2,'*     PSI=',F8.4,'  TETA=',F8.4,'  PHI=',F8.4,'  R=',F8.4,T80,'*')", X(1),
                X(2), X(3), X(4));
}

// Selection ---------------------------------------------------------------

namespace {

// Room in LIST; lines of datum numbers scanned at most.
constexpr int MAXLIST = 200;
constexpr int MAXLINES = 20;

// File name and line of the selection-list line just read.
std::string where(const RunContext& run) {
  return "quenor: input error in " + std::string(run.io.unitName(PARAMETERS_UNIT)) + ", line " +
         std::to_string(run.io.linesRead(PARAMETERS_UNIT)) + ": ";
}

// A token of width w > 9 still reads as an integer field "(Iw)", but only
// when its value fits in 32 bits; the digits before a comma form the field.
bool fitsIn32Bits(std::string_view TOKEN) {
  std::int32_t VALUE = 0;
  return layout::scanInteger(TOKEN.substr(0, TOKEN.find(',')), true, VALUE) !=
         layout::IntegerScan::TooLarge;
}

// The token in columns J to E converted with "(I9)" whose width digit is
// replaced by the token's length E - J + 1.
std::int32_t tokenValue(RunContext& run, const Text<80>& LINE, int J, int E) {
  const int WIDTH = E - J + 1;
  const std::string_view TOKEN(&LINE.c[J - 1], static_cast<std::size_t>(WIDTH));
  char FMT[8] = "(I9)";
  if (WIDTH <= 9) {
    FMT[2] = static_cast<char>('0' + WIDTH);
  } else {
    if (!fitsIn32Bits(TOKEN)) {
      run.io.endRun(where(run) + "the number '" + std::string(TOKEN) +
                     "' does not fit in a 32-bit integer");
    }
    FMT[2] = static_cast<char>('0' + WIDTH / 10);
    FMT[3] = static_cast<char>('0' + WIDTH % 10);
    FMT[4] = ')';
    FMT[5] = '\0';
  }
  std::int32_t VALUE = 0;
  if (layout::readInternal(TOKEN, FMT, VALUE) != layout::Outcome::Done) {
    run.io.endRun(where(run) + "'" + std::string(TOKEN) + "' in the selection list is not an integer");
  }
  return VALUE;
}

}  // namespace

// Group 1: ISEL, IECHO (list-directed). Unless ISEL = 1, lines of 80
// characters follow; each blank-separated token is an integer field of its own
// width; 0 is skipped, 999 ends the list; after 20 lines without 999 the next
// line is read and dropped. The end of the file ends the list quietly.
void ENREG(RunContext& run) {
  layout::listRead(run.io, PARAMETERS_UNIT, run.EEETC.ISEL, run.EEETC.IECHO);
  run.result.inputs.ISEL = run.EEETC.ISEL;
  run.result.inputs.IECHO = run.EEETC.IECHO;
  if (run.EEETC.ISEL == 1) return;
  run.EEET.NLIST = 0;
  int NLINE = 0;
  Text<80> LINE;
  for (;;) {
    const layout::Outcome OUTCOME = layout::tryRead(run.io, PARAMETERS_UNIT, "(A80)", LINE);
    if (OUTCOME == layout::Outcome::EndOfFile) return;
    if (OUTCOME == layout::Outcome::Error) {
      run.io.endRun(where(run) + "the line cannot be read");
    }
    NLINE = NLINE + 1;
    if (NLINE > MAXLINES) return;
    int J = 1;
    while (J <= 80) {
      if (LINE(J) == ' ') {
        J = J + 1;
        continue;
      }
      int E = J;
      while (E < 80 && LINE(E + 1) != ' ') E = E + 1;
      const std::int32_t VALUE = tokenValue(run, LINE, J, E);
      if (VALUE == 999) return;
      if (VALUE != 0) {
        if (run.EEET.NLIST == MAXLIST) {
          run.io.endRun(where(run) + "more than " + std::to_string(MAXLIST) +
                         " numbers in the selection list (the limit is " +
                         std::to_string(MAXLIST) + ")");
        }
        run.EEET.NLIST = run.EEET.NLIST + 1;
        run.EEET.LIST(run.EEET.NLIST) = VALUE;
        run.result.inputs.LIST.push_back(VALUE);
      }
      J = E + 1;
    }
  }
}

#include "run/parameters_file.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "model/generator.hpp"
#include "layout/integer_scan.hpp"
#include "layout/io.hpp"
#include "layout/message_text.hpp"
#include "layout/record.hpp"
#include "shared/constants.hpp"
#include "shared/utf8.hpp"
#include "context/run_context.hpp"

using namespace model;

namespace run {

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
  if (IND64 < MININD || IND64 > run.TIR.NDATA) {
    reject(run, "IND = POURC x NDATA / 100 = " + std::to_string(IND64) + " (POURC = " +
           std::to_string(POURC) + ", NDATA = " + std::to_string(run.TIR.NDATA) +
           ": number of best-fitting data in the misfit) is outside the allowed range " +
           std::to_string(MININD) + " to NDATA = " + std::to_string(run.TIR.NDATA));
  }
}

// No datum kept: the data file holds none, or the selection leaves out
// every one. Blamed on those, not on the run control.
[[noreturn]] void noDatumKept(RunContext& run) {
  const std::string data(run.io.displayName(DATA_UNIT));
  if (run.result.dataRead == 0) {
    run.io.endRun("quenor: input error: " + data +
                  " holds no data record: its end record comes right after the title (at least " +
                  std::to_string(MININD) + " data are needed)");
  }
  run.io.endRun("quenor: input error: the selection list of " +
                std::string(run.io.displayName(PARAMETERS_UNIT)) + " (ISEL = " +
                std::to_string(run.EEETC.ISEL) + ") keeps none of the " +
                std::to_string(run.result.dataRead) + " data records of " + data +
                " (at least " + std::to_string(MININD) + " data are needed)");
}

}  // namespace

// Box head with the title of the data file; the run control INDX, POURC,
// NTIR, ISEED, IMP (list-directed); ISEED values of the generator thrown
// away; the box lines of the chosen values; IND = (POURC NDATA) / 100.
void chosenParameters(RunContext& run, std::int32_t& POURC, std::int32_t& NTIR, std::int32_t& IMP) {
  layout::write(run.io, REPORT_UNIT, "(//,T2,'*******************     PARAMETRES CHOISIS     ********************************')");
  layout::write(run.io, REPORT_UNIT, "(T2,'*',T80,'*')");
  // The title on two lines, 59 and 21 characters; a UTF-8 character that
  // would straddle them goes whole to the second line.
  const std::string_view TITLE = run.MODI2.TITRE.view();
  const std::size_t CUT = utf8CutBefore(TITLE, 59);
  layout::write(run.io, REPORT_UNIT, "(T2,'*  ',A,T80,'*')", TITLE.substr(0, CUT));
  layout::write(run.io, REPORT_UNIT, "(T2,'*  ',A,T80,'*')", TITLE.substr(CUT));
  layout::write(run.io, REPORT_UNIT, "(T2,'*',T80,'*')");
  if (run.TIR.NDATA == 0) noDatumKept(run);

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
constexpr int MAXLIST = capacity::SELECTION;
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
std::int32_t tokenValue(RunContext& run, std::string_view LINE, int J, int E) {
  const int WIDTH = E - J + 1;
  const std::string_view TOKEN =
      LINE.substr(static_cast<std::size_t>(J - 1), static_cast<std::size_t>(WIDTH));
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

// A token that starts in columns 1-80 and runs past them: its digits would
// be cut, so it is an error.
void checkCrossing(RunContext& run, std::string_view LINE, int J) {
  if (LINE[80] == ' ') return;
  std::size_t end = LINE.find(' ', 80);
  if (end == std::string_view::npos) end = LINE.size();
  const std::size_t first = static_cast<std::size_t>(J - 1);
  run.io.endRun(where(run) + "the token '" + std::string(LINE.substr(first, end - first)) +
                "' runs past column 80 (columns " + std::to_string(J) + "-" + std::to_string(end) +
                "): the selection list is read in columns 1-80 only");
}

// Tokens wholly beyond column 80 are ignored, with a warning.
void warnBeyondColumn80(RunContext& run, std::string_view LINE) {
  const std::size_t last = LINE.find_last_not_of(' ');
  if (last == std::string_view::npos || last < 80) return;
  std::string ignored(LINE.substr(80, last - 79));
  ignored.erase(0, ignored.find_first_not_of(' '));
  if (ignored.size() > 40) ignored = ignored.substr(0, 40) + "...";
  run.result.warnings.push_back(RunWarning{
      std::string(run.io.displayName(PARAMETERS_UNIT)), run.io.linesRead(PARAMETERS_UNIT),
      "the selection list is read in columns 1-80: \"" + layout::messageText(ignored) +
          "\" after column 80 is ignored",
      "list_beyond_column_80", {}});
}

}  // namespace

// Group 1: ISEL, IECHO (list-directed). Unless ISEL = 1, lines follow whose
// columns 1-80 hold the list; each blank-separated token is an integer field
// of its own width; 0 is skipped, 999 ends the list; after 20 lines without
// 999 the next line is read and dropped. The end of the file ends the list
// quietly. A token that runs past column 80 is an error; tokens wholly
// beyond it are ignored with a warning (run.result.warnings).
void ENREG(RunContext& run) {
  layout::listRead(run.io, PARAMETERS_UNIT, run.EEETC.ISEL, run.EEETC.IECHO);
  run.result.inputs.ISEL = run.EEETC.ISEL;
  run.result.inputs.IECHO = run.EEETC.IECHO;
  if (run.EEETC.ISEL == 1) return;
  run.EEET.NLIST = 0;
  int NLINE = 0;
  Text<layout::MAX_RECORD> RECORD;  // the whole line: nothing beyond column 80 is lost unseen
  for (;;) {
    const layout::Outcome OUTCOME = layout::tryRead(run.io, PARAMETERS_UNIT, "(A)", RECORD);
    if (OUTCOME == layout::Outcome::EndOfFile) return;
    if (OUTCOME == layout::Outcome::Error) {
      run.io.endRun(where(run) + "the line cannot be read");
    }
    NLINE = NLINE + 1;
    if (NLINE > MAXLINES) return;
    const std::string_view LINE = RECORD.view();
    int J = 1;
    while (J <= 80) {
      if (LINE[static_cast<std::size_t>(J - 1)] == ' ') {
        J = J + 1;
        continue;
      }
      int E = J;
      while (E < 80 && LINE[static_cast<std::size_t>(E)] != ' ') E = E + 1;
      if (E == 80) checkCrossing(run, LINE, J);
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
    warnBeyondColumn80(run, LINE);
  }
}

}  // namespace run

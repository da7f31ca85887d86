#include "data/fault_data.hpp"

#include <cstdint>
#include <string>

#include "data/data_record.hpp"
#include "data/datum_vectors.hpp"
#include "data/selection_rule.hpp"
#include "layout/io.hpp"
#include "layout/record.hpp"
#include "shared/constants.hpp"
#include "shared/utf8.hpp"
#include "context/run_context.hpp"

namespace data {

namespace {
// Room for kept data in TIR and run.MODI1.
constexpr int MAXDATA = capacity::DATA;

// The kept datum as the run's result holds it.
DatumResult keptDatum(const DataRecord& REC, int line, const Vec3& NORMAL, const Vec3& STRIE) {
  DatumResult d;
  d.number = REC.NUM;
  d.label = std::string(REC.CODE.c, 3);
  while (!d.label.empty() && d.label.back() == ' ') d.label.pop_back();
  d.line = line;
  d.strike = REC.DIR;
  d.dip = REC.PEND;
  d.dipQuadrant = REC.QPEND.c[0];
  d.pitch = REC.PITCH;
  d.pitchQuadrant = REC.QPITCH.c[0];
  d.striationAzimuth = REC.AZST;
  d.sense = REC.SENS.c[0];
  for (int J = 1; J <= 3; ++J) {
    d.normal[J - 1] = NORMAL(J);
    d.slip[J - 1] = STRIE(J);
  }
  return d;
}

// The title: the first 80 characters of line 1, blank-padded. A UTF-8
// character that the 80th column would cut is left out whole (blanks in its
// place); every other title keeps its 80 bytes as they are.
void readTitle(RunContext& run) {
  Text<layout::MAX_RECORD> LINE;
  if (layout::readUntilEnd(run.io, DATA_UNIT, "(A)", LINE) == layout::Outcome::EndOfFile) {
    run.io.endRun("quenor: input error: " + std::string(run.io.displayName(DATA_UNIT)) +
                  " is empty: it must start with a title line, then the data records and the "
                  "end record");
  }
  const std::size_t keep = utf8CutBefore(LINE.view(), 80);
  run.MODI2.TITRE = LINE.view().substr(0, keep);
}

}  // namespace

// Title, then data records up to the first whose strike field is above 400.
// A datum is kept unless CONTRO leaves it out (ISEL not 1); kept data fill the
// slots K = 1, 2, ... in file order and NDATA = K - 1 at the end record.
// Beyond MAXDATA kept data the run ends, unless it takes any number of data
// (run.anyNumberOfData): those are then kept in the run's result alone.
void GEOLOG(RunContext& run) {
  readTitle(run);
  std::string title(run.MODI2.TITRE.c, 80);
  while (!title.empty() && title.back() == ' ') title.pop_back();
  run.result.inputs.title = title;
  if (run.EEETC.IECHO != 0) {
    layout::listWrite(run.io, REPORT_UNIT, " Resultats du traitement par le programme QUENOR");
    layout::listWrite(run.io, REPORT_UNIT);
    layout::write(run.io, REPORT_UNIT, "(1X,80A1)", layout::characters(run.MODI2.TITRE.c, 80, 1));
  }

  std::int32_t K = 1;
  DataRecord REC;
  for (;;) {
    readDataRecord(run, REC);
    if (REC.DIR > 400) {
      run.TIR.NDATA = K - 1;
      return;
    }
    run.result.dataRead = run.result.dataRead + 1;
    if (run.EEETC.ISEL != 1) {
      std::int32_t FLAG = 0;
      CONTRO(run, REC.NUM, FLAG);
      if (FLAG == 1) continue;
    }
    if (K > MAXDATA && !run.anyNumberOfData) {
      run.io.endRun("quenor: input error in " + std::string(run.io.unitName(DATA_UNIT)) + ", line " +
                     std::to_string(run.io.linesRead(DATA_UNIT)) + ": datum number " +
                     std::to_string(REC.NUM) + " would be kept datum " + std::to_string(K) +
                     ", beyond the limit of " + std::to_string(MAXDATA) +
                     " kept data of the text report (quenor run without -o takes any number, with --json or --html)");
    }
    if (run.EEETC.IECHO != 0) echoDataRecord(run, REC);
    Vec3 NORMAL{};
    Vec3 STRIE{};
    convertDatum(REC, NORMAL, STRIE);
    // The datum is stored once, in the run's result; the search's blocks
    // take their copy of it.
    const DatumResult& d = run.result.data.emplace_back(keptDatum(REC, run.io.linesRead(DATA_UNIT), NORMAL, STRIE));
    if (K <= MAXDATA) {
      run.MODI1.NUM(K) = d.number;
      for (int J = 1; J <= 3; ++J) {
        run.TIR.NORMAL(K, J) = d.normal[J - 1];
        run.TIR.STRIE(K, J) = d.slip[J - 1];
      }
    }
    K = K + 1;
  }
}

}  // namespace data

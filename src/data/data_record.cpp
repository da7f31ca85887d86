/*
 * Reads one data record through the shared column layout and ends the run if the file stops first;
 * echoes a kept record into the report.
 */
#include "data/data_record.hpp"

#include <string>

#include "layout/io.hpp"
#include "context/run_context.hpp"

namespace data {

void readDataRecord(RunContext& run, DataRecord& REC) {
  const layout::Outcome got = layout::readUntilEnd(run.io, DATA_UNIT, DATA_RECORD_LAYOUT, REC.DIR,
               REC.PEND, REC.QPEND, REC.PITCH, REC.QPITCH, REC.AZST, REC.SENS, REC.NUM, REC.CODE);
  // Reaching the end of the file before a strike above 400 ends the run, naming the last line
  // read.
  if (got == layout::Outcome::EndOfFile) {
    run.io.endRun("quenor: input error: " + std::string(run.io.displayName(DATA_UNIT)) +
                  " ended after line " + std::to_string(run.io.linesRead(DATA_UNIT)) +
                  " without the end record: a line with a strike above 400, such as 999, in "
                  "columns 3-5");
  }
}

void echoDataRecord(RunContext& run, const DataRecord& REC) {
  // The datum number and label go to columns 39 and 44 here, not 70 and 74 as read.
  layout::write(run.io, REPORT_UNIT, "(T3,I3,T10,I2,T17,A1,T21,I2,T26,A1,T29,I3,T35,A1,T39,I3,T44,A3)", REC.DIR,
                REC.PEND, REC.QPEND, REC.PITCH, REC.QPITCH, REC.AZST, REC.SENS, REC.NUM, REC.CODE);
}

}  // namespace data

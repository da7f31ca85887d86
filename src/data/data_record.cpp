#include "data/data_record.hpp"

#include "report/layout/io.hpp"

void readDataRecord(DataRecord& REC) {
  layout::read(4, DATA_RECORD_LAYOUT, REC.DIR, REC.PEND, REC.QPEND, REC.PITCH, REC.QPITCH, REC.AZST,
               REC.SENS, REC.NUM, REC.CODE);
}

void echoDataRecord(const DataRecord& REC) {
  layout::write(8, "(T3,I3,T10,I2,T17,A1,T21,I2,T26,A1,T29,I3,T35,A1,T39,I3,T44,A3)", REC.DIR,
                REC.PEND, REC.QPEND, REC.PITCH, REC.QPITCH, REC.AZST, REC.SENS, REC.NUM, REC.CODE);
}

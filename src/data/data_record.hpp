#pragma once
// One record of the data file, field by field as read from its columns.
#include <cstdint>
#include <string_view>

#include "shared/text.hpp"

struct RunContext;

struct DataRecord {
  std::int32_t DIR = 0;    // strike, degrees (either end); above 400 ends the data
  std::int32_t PEND = 0;   // dip, degrees
  Text<1> QPEND;           // dip quadrant: N, S, E, W
  std::int32_t PITCH = 0;  // pitch of the striation from the strike line, degrees
  Text<1> QPITCH;          // strike end the pitch is measured from: N, S, E, W
  std::int32_t AZST = 0;   // azimuth of the striation, degrees; 0 selects the pitch
  Text<1> SENS;            // sense of slip: N normal, I reverse, D dextral, S sinistral
  std::int32_t NUM = 0;    // datum number
  Text<3> CODE;            // free label
};

// The columns of a data record, as the reader takes them.
inline constexpr std::string_view DATA_RECORD_LAYOUT =
    "(T3,I3,T10,I2,T17,A1,T21,I2,T26,A1,T29,I3,T35,A1,T70,I3,T74,A3)";

// Reads the next record of the data file (unit 4); a field that is not a
// number ends the run, and so does the end of the file: the data end with
// the end record.
void readDataRecord(RunContext& run, DataRecord& REC);
// Echoes a kept record into the report (unit 8), number and label moved left.
void echoDataRecord(RunContext& run, const DataRecord& REC);

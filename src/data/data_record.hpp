#pragma once
// One record of the data file, field by field as read from its columns.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/text.hpp"

struct RunContext;

namespace data {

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

// A field of the data record: its name in messages, its 1-based columns, and
// whether it holds letters (else a whole number).
struct RecordField {
  const char* name;
  int first;
  int width;
  bool letters;
  constexpr int last() const { return first + width - 1; }
};

// The columns of the data record: the reader, the checks and the writer of
// data files all take them from here.
namespace column {
inline constexpr RecordField STRIKE{"strike", 3, 3, false};
inline constexpr RecordField DIP{"dip", 10, 2, false};
inline constexpr RecordField DIP_QUADRANT{"dip quadrant", 17, 1, true};
inline constexpr RecordField PITCH{"pitch", 21, 2, false};
inline constexpr RecordField PITCH_QUADRANT{"pitch quadrant", 26, 1, true};
inline constexpr RecordField AZIMUTH{"striation azimuth", 29, 3, false};
inline constexpr RecordField SENSE{"sense", 35, 1, true};
inline constexpr RecordField NUMBER{"datum number", 70, 3, false};
inline constexpr RecordField LABEL{"label", 74, 3, true};
// In the order of the record and of DataRecord's fields.
inline constexpr RecordField ALL[] = {STRIKE, DIP, DIP_QUADRANT, PITCH, PITCH_QUADRANT, AZIMUTH, SENSE, NUMBER, LABEL};
}  // namespace column

namespace column_layout {
struct Text {
  char text[96] = {};
  std::size_t size = 0;
  constexpr void put(char c) { text[size++] = c; }
  constexpr void put(int n) {
    if (n >= 10) put(n / 10);
    put(static_cast<char>('0' + n % 10));
  }
};
// "(T3,I3,T10,I2,...)": each field's first column, then I or A and its width.
constexpr Text make() {
  Text t;
  t.put('(');
  bool first = true;
  for (const RecordField& f : column::ALL) {
    if (!first) t.put(',');
    first = false;
    t.put('T');
    t.put(f.first);
    t.put(',');
    t.put(f.letters ? 'A' : 'I');
    t.put(f.width);
  }
  t.put(')');
  return t;
}
inline constexpr Text LAYOUT = make();
}  // namespace column_layout

// The layout the reader takes a data record with, made from the columns:
// "(T3,I3,T10,I2,T17,A1,T21,I2,T26,A1,T29,I3,T35,A1,T70,I3,T74,A3)".
inline constexpr std::string_view DATA_RECORD_LAYOUT{column_layout::LAYOUT.text, column_layout::LAYOUT.size};

// The quadrant letters as the program reads them, with D = strike rem 180
// (negative for a negative strike):
// - the plane dips toward D + 90 for S or E when D <= 90, for S or W when
//   D > 90, and toward the other side for any other letter;
inline bool dipsTowardStrikePlus90(std::int32_t D, char Q) {
  return D <= 90 ? (Q == 'S' || Q == 'E') : (Q == 'S' || Q == 'W');
}
// - the pitch is measured from the strike end D for N or E when D <= 90, for
//   S or E when D > 90, and from D + 180 for any other letter.
inline bool pitchFromStrikeEndD(std::int32_t D, char Q) {
  return D <= 90 ? (Q == 'N' || Q == 'E') : (Q == 'S' || Q == 'E');
}

// Reads the next record of the data file (unit 4); a field that is not a
// number ends the run, and so does the end of the file: the data end with
// the end record.
void readDataRecord(RunContext& run, DataRecord& REC);
// Echoes a kept record into the report (unit 8), number and label moved left.
void echoDataRecord(RunContext& run, const DataRecord& REC);

}  // namespace data

#pragma once
// Warnings on the data file: records the reader takes without complaint but
// perhaps not as their writer meant. Each warning names the line and says,
// in plain words, what the program will do with the record.
//
// The checks, in the columns of a record (strike 3-5, dip 10-11, dip
// quadrant 17, pitch 21-22, pitch quadrant 26, striation azimuth 29-31,
// sense 35, datum number 70-72, label 74-76):
//   - a dip-quadrant or pitch-quadrant letter that is not N, S, E or W, a
//     sense that is not N, I, D or S (lower case reads as upper case), with
//     the rule the program then follows;
//   - a striation azimuth written as 0 or 000, which selects the pitch;
//   - a strike, dip, pitch or striation azimuth outside its range;
//   - a quadrant letter too near the line it has to tell the sides of: the
//     dip quadrant within AMBIGUITY_DEG of the strike line, the pitch quadrant
//     within AMBIGUITY_DEG of the line square to the strike;
//   - a blank or repeated datum number;
//   - a numeric field written one column early or late: a digit (or, on the
//     left, a sign) in the unread column just beside it;
//   - a blank line among the data;
//   - records after the end record: the end record's strike is above 400
//     and the data end there, whatever follows.
// The letters and the pitch are checked only where the program uses them:
// the pitch and its quadrant on pitch records (azimuth blank or 0), the dip
// quadrant except on a vertical plane of a pitch record (the program then
// puts N in its place).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_record.hpp"
#include "shared/run_result.hpp"

namespace data {

// How near, in degrees, a quadrant letter may come to the line it must not
// lie along before it is reported: E for a plane striking 100 is reported,
// for one striking 105 (dip direction 015) it is not.
inline constexpr int AMBIGUITY_DEG = 10;

// The warnings on the text of a data file named fileName: the title line,
// then the records up to the end record (strike above 400), each checked
// whether or not the selection list keeps it. The checks stop at a numeric
// field that is not a number and at the end of the text: the reader itself
// ends the run there with its own message. At the end record they stop too,
// but lines after it that read as records (fitsDataColumns, a strike of 400
// or less) are counted in a warning on the end record's line. Each warning
// carries fileName, the line (1 = the title) and a message without file or
// line.
std::vector<RunWarning> checkDataFile(std::string_view text, std::string_view fileName);

// True when a line (without its line end) is written as a record of the data
// file: each numeric field blanks and digits, with a sign before the digits;
// each quadrant and sense column a letter or a blank. The label and the
// columns the reader skips may hold anything. A row of a delimited table
// does not fit: a delimiter, a decimal point or a letter falls in the strike
// or the dip columns.
bool fitsDataColumns(std::string_view line);

// The warning the checks give on a quadrant letter (N, S, E or W, either
// case) of a record of strike DIR that lies within AMBIGUITY_DEG of the line
// it has to tell the sides of, "" when it does not: the dip quadrant against
// the strike line, the pitch quadrant against the line square to it. The
// pitch form of a table is checked by the same words.
std::string dipQuadrantNearStrike(std::int32_t DIR, char Q);
std::string pitchQuadrantNearSquare(std::int32_t DIR, char Q);

// The fields of one data record as the reader takes them from a line
// (without its line end): columns past the end read as blanks, a comma ends
// a numeric field, blanks within one are ignored. False when a numeric field
// is not a number, REC then partly filled.
bool readDataColumns(std::string_view line, DataRecord& REC);

}  // namespace data

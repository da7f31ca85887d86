#pragma once
// A table of focal mechanisms (--focal): one earthquake per row, the strike,
// dip and rake of either nodal plane (Aki-Richards: the plane dips toward
// strike + 90, the rake counted in the plane from the strike direction,
// positive upward), in the table form of docs/formats.md. Every other column
// is kept as written, for the run to read as it reads any table.
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_table.hpp"

namespace data {

// One nodal plane, degrees.
struct NodalPlane {
  double strike = 0.0, dip = 0.0, rake = 0.0;
};

struct FocalEvent {
  int line = 0;         // line of the table
  std::size_t row = 0;  // its row in the table
  NodalPlane given;
  std::string station;  // its station ("" in a table without a station column)
};

struct FocalTable {
  CsvTable table;
  int strikeColumn = -1, dipColumn = -1, rakeColumn = -1;
  std::vector<FocalEvent> events;  // in the table's order
  std::vector<std::string> errors;  // "FILE:LINE: why", one each; any: nothing is run
};

// Reads TEXT (named FILENAME in messages) as a table of focal mechanisms: its
// header names the columns strike, dip and rake (by the names a table of
// faults takes); each row's three values are numbers, the strike from 0 to
// 360, the dip from 0 to 90, the rake from -180 to 180. A station column's
// blank field takes the station of the row above, as in a table of faults.
FocalTable readFocalTable(std::string_view text, const std::string& fileName, CsvLayout layout = {});

// The table again, the row of each event (PLANES, by event) holding that
// plane's strike, dip and rake, every other field as written; each row on
// the line it had, so that the run's messages name the table's own lines.
// Written with the table's delimiter and decimal mark.
std::string rewriteFocalTable(const FocalTable& t, const std::vector<NodalPlane>& planes);

}  // namespace data

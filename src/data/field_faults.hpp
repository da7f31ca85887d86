#pragma once
// Fault-slip data from a CSV or TSV table, in one of the four forms field
// notebooks, spreadsheets and field apps use, detected from the header:
//
//   rake:   strike, dip, rake. Right-hand rule (the plane dips toward 90
//           degrees clockwise of the strike); rake from -180 to 180 in the
//           plane from the strike direction, positive with a reverse
//           component, negative with a normal one, 0 left-lateral, +-180
//           right-lateral. A sense column, when present, is checked.
//   trend:  dip_direction, dip, trend, plunge, sense: the striation as a
//           line, its sense N/normal, I/R/reverse, D/dextral, S/sinistral.
//   pitch:  strike, dip, dip_quadrant, pitch, pitch_quadrant, sense: the
//           fields of the data file as columns (strike either end, the dip
//           quadrant naming the side the plane dips to, the pitch measured
//           from the strike end in the pitch quadrant). A letter within
//           AMBIGUITY_DEG of the line it has to tell the sides of is read by
//           the data file's rule, with the data file's warning.
//
// A sense written U, X or ? (unknown, inconnu), or left blank, marks a
// striation whose sense of slip is not known: a line, either way along it
// (the rake form's blank sense is no mark: its rake gives the sense).
//
// Weights: a weight column (any real from 0 up) weighs each datum in the
// answer's misfit. Under --weight-by quality the quality column does
// instead: rank 1 (best) weighs 1, 2 weighs 0.75, 3 0.5 and 4 0.25
// (qualityWeight); without that option the quality column is kept as
// written, like any other.
//
// Bedding: the columns bedding_dip_direction and bedding_dip (with their
// aliases, s0_dip_direction and s0_dip, pendage_stratification...) give each
// datum the bedding its beds lie in today, and overturned (yes, y, 1, true,
// x; no, n, 0, false or blank) marks an overturned one. A datum whose two
// bedding cells are blank has none. The run turns each datum back with its
// own bedding (back_tilt.hpp).
//
// Optional columns: number or id, label, station, latitude and longitude
// (or x and y), and any other column, kept as it is. Ids that are all
// numbers are the data's numbers (whole, -99 to 999999999; the data file
// writes one above 999 as 0, the run keeping it); ids that are text are
// kept as they are, and every datum is then numbered by its rank among the
// rows read, as it is without an id column.
//
// A table with a station column holds one site per station. A row with a
// blank station belongs to the station above it (a notebook names the
// station on its first row only). One station is read at a time; its rows
// are numbered, checked and limited as a table of their own would be. A
// station's position is the first value each coordinate column gives on its
// rows. Every problem found is a diagnostic
// naming the file, the line and the column. A field holding a line break or
// another control character refuses its row (a record of the data file is
// one line of printable text), and a header holding one the table. Every
// data row is read: a site holds any number of data (above capacity::DATA,
// the text report's, the run writes no text report).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <optional>

#include "data/bedding.hpp"
#include "data/csv_table.hpp"
#include "data/data_record.hpp"
#include "data/field_geometry.hpp"

namespace data {

enum class FieldForm { Unknown, Rake, Trend, Pitch, Azimuth };

// The weight of a quality rank: 1 for 1 (best), 0.75, 0.5, 0.25 for 4.
double qualityWeight(int rank);

// The columns of a form, as "strike, dip, rake".
std::string_view formColumns(FieldForm form);

struct FieldDiagnostic {
  std::string file;
  int line = 0;         // 1-based line of the file (0: the file as a whole)
  std::string column;   // the column's name as the header writes it ("" for the whole row)
  std::string message;  // one line, without the file and line
  bool error = true;    // false: a warning, the datum is kept
};

struct FieldFault {
  int line = 0;  // line of the file the row starts on
  int number = 0;
  std::string label;
  double dipDirection = 0;  // degrees, [0, 360)
  double dip = 0;           // degrees
  field::Dir3 normal;       // downward unit normal (see downwardNormal)
  field::Dir3 slip;         // hanging wall's unit slip, in the plane
  bool trendGiven = false;  // the striation was given by its trend
  char sense = ' ';         // the sense column's letter (N, I, D, S), ' ' when none
  bool senseKnown = true;   // false: U, X, ? or blank; the slip then one way along the line
  double weight = 1.0;      // the weight column's, or the quality rank's (qualityWeight)
  // The azimuth form's row as the data file's record, where the row is one
  // (whole degrees, a dip quadrant that tells the sides apart): strike, dip,
  // letters and azimuth as written (an azimuth of 0 as 360), the sense as
  // its letter. Number and label are the fault's own.
  std::optional<DataRecord> record;
  std::string id;  // the id column's text as written ("" when none)
  std::optional<Bedding> bedding;  // the bedding columns' (none: blank, or no such columns)
  std::vector<std::pair<std::string, std::string>> extra;  // other columns: header name ("column N"
                                                           // when blank), value
};

struct FieldTable {
  FieldForm form = FieldForm::Unknown;
  std::vector<FieldFault> faults;  // the rows without errors, in file order
  std::vector<FieldDiagnostic> diagnostics;
  std::string station;  // the station read ("" without a station column)
  bool textIds = false;  // the ids are text: the data numbered by their rows
  bool bedded = false;   // the table has bedding columns: each datum its own bedding
  std::optional<double> latitude, longitude, x, y;  // the site's position, where the table gives it
};

// Reads every row of a CSV or TSV text (see csv_table.hpp for the layout;
// LAYOUT names the delimiter or the decimal mark where they are not to be
// found from the text), of STATION alone when the table has a station
// column. Without STATION, a table of several stations is an error that
// lists them; STATION given, a table without that station, or without a
// station column, is an error. A row with an error is left out of 'faults';
// warnings keep it.
FieldTable readFieldFaults(std::string_view text, std::string_view fileName, CsvLayout layout = {},
                           std::string_view station = {});

// The stations of a table, in the order of their first rows: column false
// (and no names) when the text is not a table with a station column.
struct StationList {
  bool column = false;
  std::vector<std::string> names;
};
StationList tableStations(std::string_view text, CsvLayout layout = {});

// The canonical name of a header column ("dip_direction" for "Dip
// Direction", "dipdir", "dip_azimuth" or "Direction du pendage"), "" when it
// names none. Names are compared by columnKey, the small words of, the, de,
// du, des, la, le and les left out ("Azimut de la strie" is "azimut
// strie"). A column named "quadrant" alone is the dip quadrant (in
// a header, the quadrant of the pitch when it follows the pitch column).
std::string_view canonicalColumn(std::string_view headerName);

}  // namespace data

#pragma once
// A CSV or TSV table of field data converted to the data file the program
// reads, with every problem found as a diagnostic (see field_faults.hpp for
// the forms and the checks, fixed_columns_writer.hpp for the records).
//
// Pure: the text comes in, the data file's text comes out. A caller refuses
// the data when any diagnostic is an error; the text then holds the rows that
// had none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_faults.hpp"
#include "shared/run_result.hpp"

namespace data {

// The largest datum number the record's three columns hold.
inline constexpr int kLargestRecordNumber = 999;

// What a row of a table written as a record of a data file holds besides
// its record.
struct TableRow {
  int line = 0;       // line of the table
  // The number of its datum: its record holds it, or 0 when it exceeds
  // kLargestRecordNumber (the rows of a large table).
  int number = 0;
  std::string label;  // the whole label
  std::string id;     // as written ("" when none)
  // The columns the program does not read: header name and text, in the
  // table's order.
  std::vector<std::pair<std::string, std::string>> fields;
  double weight = 1.0;             // 1 without weights
  std::optional<Bedding> bedding;  // where its bedding columns give one
};

// The rows of unknown sense of a table.
struct UnknownSenseRows {
  // A data file of them, each written with the letter its slip, taken one
  // way along the line, reads as ("" when none): the run reads their planes
  // and lines from it, and takes them as lines.
  std::string dataFileText;
  std::vector<TableRow> rows;  // the row of each of its records
};

struct ConvertedData {
  std::string dataFileText;                  // title, records, end record ("" when the header is unusable)
  std::vector<FieldDiagnostic> diagnostics;  // by line of the file
  std::vector<TableRow> recordRows;          // the row of each written record
  bool weighted = false;  // the table weighs its data (a weight column, or --weight-by quality)
  // Some row gives a bedding (bedding columns): the records are written as
  // measured, and a run turns each back by its own.
  bool bedded = false;
  // The rows of unknown sense: not in the data file (its four-stage search
  // needs a sense), but kept for the answer.
  UnknownSenseRows unknownSense;
  std::string station;                       // the station read ("" without a station column)
  std::optional<double> latitude, longitude, x, y;  // the site's position, where the table gives it
  double largestRoundingDeg = 0;             // largest angle between a fault's plane normal or slip and
                                             // those the program reads from its whole-degree record
  int rows = 0;                              // records written
  std::string form;                          // the form's columns, "strike, dip, rake" ("" when none)
};

// The title is the data file's first line; an empty one takes the file name
// (without its folders), after the station's name for a table of stations:
// "LM2 (faults.csv)". A label longer than the three columns of the data
// file is cut, with a warning on the first row where that happens. LAYOUT
// names the table's delimiter or decimal mark where they are not to be
// found from the text; STATION the station read (readFieldFaults).
ConvertedData convertFieldData(std::string_view text, std::string_view fileName, std::string_view title,
                               CsvLayout layout = {}, std::string_view station = {});

// True when a data file is a table to convert: its name ends in .csv or .tsv
// (either case); or its first line that is neither blank nor a comment,
// split at its delimiter, names dip and at least one other column of the
// forms, and the text is not a data file whose title only reads like a
// header. A data file is told by its records: after the first line (the
// title), every line up to the end record is written in the data file's
// columns (fitsDataColumns), and one at least is not blank. firstBytes may
// stop within a line. A delimiter LAYOUT names splits the header.
bool looksLikeFieldTable(std::string_view fileName, std::string_view firstBytes, CsvLayout layout = {});

// The line of the table that a line of the converted data file comes from:
// the table's line of the record's row, 0 for the title, the end record and
// any line past them (the table as a whole).
int tableLine(const std::vector<TableRow>& rows, int dataFileLine);

// The data file's checks (checkDataFile) on the converted text, each warning
// on the table's line (tableLine): what a run of the table adds to the
// conversion's own diagnostics. The conversion writes records those checks
// pass; the checks the data file makes on letters and angles as written are
// made on the table's rows themselves, in the same words.
std::vector<RunWarning> checkConvertedData(const ConvertedData& converted, std::string_view fileName);

// "file:line: message", "file:line: warning: message" ("file: ..." for line 0).
std::string formatDiagnostic(const FieldDiagnostic& d);

// The whole file as bytes; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);

}  // namespace data

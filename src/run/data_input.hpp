#pragma once
// The data of a run, as every way through a run reads them: the data file
// read once, a table of field data (CSV, TSV) converted to the data file, the
// checks of the data file, and the one-line form of their warnings.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/back_tilt.hpp"
#include "data/csv_table.hpp"
#include "data/field_conversion.hpp"
#include "shared/run_result.hpp"

struct RunContext;

namespace run {

// A field-data table (CSV or TSV) turned into the data file the run reads.
struct FieldDataInput {
  bool isTable = false;        // the data file is a table
  std::string dataFileText;    // the data file the conversion wrote
  std::vector<RunWarning> warnings;
  std::vector<std::string> errors;  // one line each; any error: nothing is run
  double largestRoundingDeg = 0.0;
  int rows = 0;
  std::string form;
};
// Reads DATAFILE and, when it is a table (by its extension .csv/.tsv or its
// header), converts it; TITLE ("" : the file's name) heads the data file.
// LAYOUT names the table's delimiter or decimal mark (--sep, --decimal)
// where they are not to be found from the text.
// STATION: of a table of stations, the one converted.
FieldDataInput readFieldData(const std::string& dataFile, const std::string& title = "",
                             data::CsvLayout layout = {}, const std::string& station = {});

// The data of a run, read once: the whole of the data file open on the run's
// data unit is read into run.dataBytes (a table converted to the data file),
// checked, and the unit then reads those bytes. Returns what the conversion
// and the checks found: warnings on the file's own lines, errors of a table
// (nothing may then be run). LAYOUT as for readFieldData.
struct DataInput {
  bool isTable = false;
  std::vector<RunWarning> warnings;
  std::vector<std::string> errors;
  // A table: the row of each record the unit reads (its line, whole label,
  // id, number, the columns not read, its weight).
  std::vector<data::TableRow> tableRows;
  bool weighted = false;  // the table weighs its data
  // The table's rows of unknown sense, which the data file leaves out
  // (addUnknownSense puts them in the run's data).
  data::UnknownSenseRows unknownSense;
  // Every row of the table has an unknown sense: the unit reads them (each
  // with the letter of its slip taken one way), and no four-stage search
  // may run on them.
  bool noKnownSense = false;
  std::string station;  // the station read, and its position
  std::optional<double> latitude, longitude, x, y;
  // Back-tilted: the data file as measured, before it was turned (the run
  // reads the back-tilted one, line for line the same records).
  std::string measuredText;
  // A table's data back-tilted each by its own bedding (its bedding columns).
  bool beddingPerDatum = false;
};
// STATION: of a table of stations, the one read (see data::readFieldFaults).
// BEDDING (null: none): the data file, checked as measured, is back-tilted
// by it (data::backTiltDataFile) before the unit reads it. A table whose
// rows give their own bedding is back-tilted record by record, the same way;
// such a table with BEDDING too is an error (one or the other).
DataInput takeDataFile(RunContext& run, const std::string& dataFile, data::CsvLayout layout = {},
                       const std::string& station = {}, const data::Bedding* bedding = nullptr);
// The same with the data file's bytes already read (TEXT): the unit is not
// read, and then reads those bytes.
DataInput takeDataText(RunContext& run, const std::string& dataFile, std::string text, data::CsvLayout layout,
                       const std::string& station, const data::Bedding* bedding = nullptr);

// An input file read whole: its bytes, or why they could not be read
// ("cannot open NAME: reason", "cannot read NAME: reason").
struct InputBytes {
  std::string text;
  std::string error;
};
// An input file read whole once, as a run reads its data: a named pipe
// without waiting for its writer, a pipe as its bytes come, at most
// capacity::INPUT_BYTES.
InputBytes readInputFile(const std::string& path);
// The parameters file open on its unit read whole once into
// run.parametersBytes, the unit then reading those bytes (a pipe is read
// then as the data file is).
void takeParametersFile(RunContext& run, const std::string& parametersFile);
// A table's data given the lines of the table they were read from, in
// place of the lines of the data file it was converted to, their whole
// labels in place of the data file's three characters, their ids and the
// columns not read; the run given the table's station and position.
void placeOnTableLines(RunResult& result, const DataInput& data);

// The rows of unknown sense of a table (DATA.unknownSense) into the data of
// RESULT, by their table lines, read with the run's parameters
// (PARAMETERSBYTES: the selection applies to them) and marked as lines; IND
// then of all the data at POURC. Nothing without such rows.
void addUnknownSense(RunResult& result, const DataInput& data, const std::string& parametersBytes);

// The one-line form of a warning: "quenor: FILE:LINE: MESSAGE", its bytes
// made printable (layout::messageText).
std::string warningLine(const RunWarning& w);

}  // namespace run

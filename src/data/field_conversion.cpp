/*
 * Turns a CSV or TSV table of field data into the fixed-column data file text, and answers the
 * questions a caller asks around that conversion. convertFieldData takes the faults and
 * diagnostics from readFieldFaults and writes each fault with writeFaultRecord. It splits rows of
 * known sense from rows of unknown sense, and builds one data file text per group with
 * fixedColumnsFile. looksLikeFieldTable decides whether an input should go through this conversion
 * at all. checkConvertedData runs the data file checks on the converted text and maps their lines
 * back to table lines through tableLine.
 */
#include "data/field_conversion.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/csv_table.hpp"
#include "data/data_checks.hpp"
#include "data/fixed_columns_writer.hpp"

namespace data {

namespace {

// Either slash ends a folder, so "a/b\c.csv" gives "c.csv".
std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return columnKey(s.substr(s.size() - suffix.size())) == suffix;
}

// A title line, then records in the data file's columns up to the end
// record (strike above 400), at least one of them not blank. Lines end at
// a line feed, a carriage return before it dropped.
bool readsAsDataFile(std::string_view text) {
  // Text with no line feed holds at most a title, so it is never taken for a data file.
  std::size_t pos = text.find('\n');
  if (pos == std::string_view::npos) return false;  // a title alone
  ++pos;
  bool record = false;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // One line outside the data file's columns is enough to reject the whole text as a data file.
    if (!fitsDataColumns(line)) return false;
    DataRecord REC;
    if (!readDataColumns(line, REC)) return false;
    // Once the end record is reached, the lines after it are not examined.
    if (REC.DIR > 400) return true;
    record = record || line.find_first_not_of(' ') != std::string_view::npos;
  }
  return record;
}

}  // namespace

ConvertedData convertFieldData(std::string_view text, std::string_view fileName, std::string_view title,
                               CsvLayout layout, std::string_view station) {
  FieldTable table = readFieldFaults(text, fileName, layout, station);
  ConvertedData out;
  out.diagnostics = std::move(table.diagnostics);
  // With no usable form, only the diagnostics come back, and dataFileText stays "".
  if (table.form == FieldForm::Unknown) return out;
  out.station = table.station;
  out.latitude = table.latitude;
  out.longitude = table.longitude;
  out.x = table.x;
  out.y = table.y;
  out.form = std::string(formColumns(table.form));

  std::vector<DataRecord> records, lines;
  bool labelCut = false;
  for (const FieldFault& f : table.faults) {
    const WrittenRecord w = writeFaultRecord(f);
    // Only the first over-long label is warned of; the warning says that later labels are cut the
    // same way.
    if (!labelCut && f.label.size() > 3) {
      labelCut = true;
      out.diagnostics.push_back({std::string(fileName), f.line, "label",
                                 "label '" + f.label + "' is cut to '" +
                                     std::string(w.record.CODE.trimmed()) +
                                     "' in the data file and the text report, which hold three characters (the "
                                     "JSON and the page keep every label whole; later labels are cut alike)",
                                 false});
    }
    out.weighted = out.weighted || f.weight != 1.0;
    out.bedded = out.bedded || f.bedding.has_value();
    // Rows of unknown sense go to a data file of their own.
    std::vector<DataRecord>& into = f.senseKnown ? records : lines;
    into.push_back(w.record);
    // A row numbered beyond the record's three columns (a table of more than
    // 999 rows numbered by their rows) is written as number 0; its number is
    // kept with the row.
    if (f.number > kLargestRecordNumber) into.back().NUM = 0;
    (f.senseKnown ? out.recordRows : out.unknownSense.rows)
        .push_back(TableRow{f.line, f.number, f.label, f.id, f.extra, f.weight, f.bedding});
    out.largestRoundingDeg = std::max(out.largestRoundingDeg, w.lossDeg);
  }
  // The sort is stable, so the label warning added here falls into line order with the table's own
  // diagnostics, and diagnostics on the same line keep their order.
  std::stable_sort(out.diagnostics.begin(), out.diagnostics.end(),
                   [](const FieldDiagnostic& a, const FieldDiagnostic& b) { return a.line < b.line; });
  // Only rows of known sense are counted; rows of unknown sense are not.
  out.rows = static_cast<int>(records.size());
  std::string heading(title.empty() ? baseName(fileName) : title);
  // With an empty title, station "LM2" and file "faults.csv", the heading is "LM2 (faults.csv)".
  if (title.empty() && !table.station.empty()) heading = table.station + " (" + heading + ")";
  out.dataFileText = fixedColumnsFile(heading, records);
  if (!lines.empty()) out.unknownSense.dataFileText = fixedColumnsFile(heading, lines);
  return out;
}

bool looksLikeFieldTable(std::string_view fileName, std::string_view firstBytes, CsvLayout layout) {
  if (endsWithNoCase(fileName, ".csv") || endsWithNoCase(fileName, ".tsv")) return true;
  const CsvParse parse = parseCsvTable(firstBytes, 0, layout);
  int known = 0;
  bool dip = false;
  for (const std::string& name : parse.table.names) {
    const std::string_view c = canonicalColumn(name);
    known += !c.empty();
    dip = dip || c == "dip";
  }
  // A header naming dip and one other known column still loses to text that reads as a data file.
  return dip && known >= 2 && !readsAsDataFile(firstBytes);
}

int tableLine(const std::vector<TableRow>& rows, int dataFileLine) {
  const long record = static_cast<long>(dataFileLine) - 2;  // line 2 holds the first record
  return record >= 0 && record < static_cast<long>(rows.size()) ? rows[static_cast<std::size_t>(record)].line : 0;
}

std::vector<RunWarning> checkConvertedData(const ConvertedData& converted, std::string_view fileName) {
  std::vector<RunWarning> out = checkDataFile(converted.dataFileText, fileName);
  // The records written as number 0 for want of room repeat it: not a fault of the table.
  std::erase_if(out, [&](const RunWarning& w) {
    const long record = static_cast<long>(w.line) - 2;
    return w.code == "number_repeated" && record >= 0 && record < static_cast<long>(converted.recordRows.size()) &&
           converted.recordRows[static_cast<std::size_t>(record)].number > kLargestRecordNumber;
  });
  for (RunWarning& w : out) w.line = tableLine(converted.recordRows, w.line);
  return out;
}

std::string formatDiagnostic(const FieldDiagnostic& d) {
  std::string s = d.file;
  if (d.line > 0) s += ":" + std::to_string(d.line);
  s += d.error ? ": " : ": warning: ";
  return s + d.message;
}

bool readTextFile(const std::string& path, std::string& text) {
  // The file is opened in binary mode, so bytes, carriage returns included, reach the parsers
  // unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = buf.str();
  // An empty file still succeeds, with text set to "".
  return !in.bad();
}

}  // namespace data

#include "data/field_conversion.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/csv_table.hpp"
#include "data/fixed_columns_writer.hpp"

namespace {

std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return columnKey(s.substr(s.size() - suffix.size())) == suffix;
}

}  // namespace

ConvertedData convertFieldData(std::string_view text, std::string_view fileName, std::string_view title) {
  FieldTable table = readFieldFaults(text, fileName);
  ConvertedData out;
  out.diagnostics = std::move(table.diagnostics);
  if (table.form == FieldForm::Unknown) return out;
  out.form = std::string(formColumns(table.form));

  std::vector<DataRecord> records;
  bool labelCut = false;
  for (const FieldFault& f : table.faults) {
    const WrittenRecord w = writeFaultRecord(f);
    if (!labelCut && f.label.size() > 3) {
      labelCut = true;
      out.diagnostics.push_back({std::string(fileName), f.line, "label",
                                 "label '" + f.label + "' is cut to '" +
                                     std::string(w.record.CODE.trimmed()) +
                                     "' (the data file holds three characters; later labels are cut alike)",
                                 false});
    }
    records.push_back(w.record);
    out.csvLines.push_back(f.line);
    out.largestRoundingDeg = std::max(out.largestRoundingDeg, w.lossDeg);
  }
  std::stable_sort(out.diagnostics.begin(), out.diagnostics.end(),
                   [](const FieldDiagnostic& a, const FieldDiagnostic& b) { return a.line < b.line; });
  out.rows = static_cast<int>(records.size());
  out.dataFileText = fixedColumnsFile(title.empty() ? baseName(fileName) : title, records);
  return out;
}

bool looksLikeFieldTable(std::string_view fileName, std::string_view firstBytes) {
  if (endsWithNoCase(fileName, ".csv") || endsWithNoCase(fileName, ".tsv")) return true;
  const CsvParse parse = parseCsvTable(firstBytes);
  int known = 0;
  bool dip = false;
  for (const std::string& name : parse.table.names) {
    const std::string_view c = canonicalColumn(name);
    known += !c.empty();
    dip = dip || c == "dip";
  }
  return dip && known >= 2;
}

std::string formatDiagnostic(const FieldDiagnostic& d) {
  std::string s = d.file;
  if (d.line > 0) s += ":" + std::to_string(d.line);
  s += d.error ? ": " : ": warning: ";
  return s + d.message;
}

bool readTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = buf.str();
  return !in.bad();
}

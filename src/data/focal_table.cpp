/*
 * Reads a delimited table of focal mechanisms and writes it back out with changed nodal planes.
 * readFocalTable passes the text to parseCsvTable and finds the first strike, dip, rake and
 * station columns by their canonical names. It then checks each row's three angles against their
 * ranges. Every problem becomes a "FILE:LINE: why" error. A row whose three angles are all valid
 * becomes an event that records its row index. rewriteFocalTable uses those row indexes and column
 * indexes, so it must be given a FocalTable from readFocalTable together with one plane per event,
 * in event order.
 */
#include "data/focal_table.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "data/field_faults.hpp"

namespace data {

namespace {

// A field as a number written with the table's decimal mark; false when it
// is not one.
bool numberOf(const std::string& field, char decimal, double& value) {
  // An empty field is refused here, so a blank or missing cell is reported as an error instead of
  // being read as 0.
  if (field.empty()) return false;
  std::string text = field;
  // With a comma as the decimal mark, any period makes the field invalid, and commas are changed
  // to periods for strtod: "12,5" reads as 12.5, while "12.5" is refused.
  if (decimal == ',') {
    if (text.find('.') != std::string::npos) return false;
    for (char& c : text) c = c == ',' ? '.' : c;
  } else if (text.find(',') != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // strtod must consume the whole text, so "12abc" and "12 " fail. isfinite also rejects "inf" and
  // "nan", which strtod would otherwise accept.
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// A field as the table writes it: quoted when it holds the delimiter, a
// quote or a line end.
std::string written(const std::string& field, char delimiter) {
  // The set of characters that force quoting is the delimiter, the double quote, LF and CR. A
  // field with none of these is returned unchanged.
  if (field.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) return field;
  std::string out = "\"";
  // Each inner quote is doubled, so a"b is written as "a""b".
  for (const char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// An angle in degrees, to a ten-thousandth, with the table's decimal mark.
std::string angleText(double degrees, char decimal) {
  char text[32];
  // Four decimals, rounded by printf: 123.45678 becomes "123.4568". The period is then swapped for
  // a comma when the table uses one.
  std::snprintf(text, sizeof text, "%.4f", degrees);
  std::string out = text;
  if (decimal == ',') {
    for (char& c : out) c = c == '.' ? ',' : c;
  }
  return out;
}

std::string joined(const std::vector<std::string>& fields, char delimiter) {
  std::string out;
  // The delimiter goes between fields, never before the first one or after the last. Each field is
  // quoted only when written() requires it.
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? std::string(1, delimiter) : "") + written(fields[i], delimiter);
  return out;
}

}  // namespace

FocalTable readFocalTable(std::string_view text, const std::string& fileName, CsvLayout layout) {
  FocalTable out;
  const CsvParse parse = parseCsvTable(text, static_cast<std::size_t>(-1), layout);
  out.table = parse.table;
  // Parse problems are kept as errors but do not stop the read. The header and column checks below
  // still run on whatever the parse returned.
  for (const CsvProblem& p : parse.problems) out.errors.push_back(fileName + ":" + std::to_string(p.line) + ": " + p.message);
  int stationColumn = -1;
  for (std::size_t c = 0; c < out.table.names.size(); ++c) {
    // When a name occurs more than once, the first column wins, because a column index is set only
    // while it is still -1. The station column is held locally and not kept in the result.
    const std::string_view name = canonicalColumn(out.table.names[c]);
    int* column = name == "strike" ? &out.strikeColumn
                  : name == "dip"  ? &out.dipColumn
                  : name == "rake" ? &out.rakeColumn
                  : name == "station" ? &stationColumn
                                      : nullptr;
    if (column != nullptr && *column < 0) *column = static_cast<int>(c);
  }
  // A table with no header line (headerLine 0), or one missing any of strike, dip or rake, gives
  // this single error and no events.
  if (out.table.headerLine == 0 || out.strikeColumn < 0 || out.dipColumn < 0 || out.rakeColumn < 0) {
    out.errors.push_back(fileName +
                         ": a table of focal mechanisms (--focal) names the columns strike, dip and rake in its "
                         "header: the strike, dip and rake (Aki-Richards) of either nodal plane of each event");
    return out;
  }
  // Bounds are inclusive, since a value fails only below low or above high. A strike of 360, a dip
  // of 0 and a rake of -180 are all accepted.
  const struct {
    int column;
    const char* name;
    double low, high;
  } ranges[] = {{out.strikeColumn, "strike", 0.0, 360.0},
                {out.dipColumn, "dip", 0.0, 90.0},
                {out.rakeColumn, "rake", -180.0, 180.0}};
  // Declared outside the row loop, so the last non-blank station carries down to later rows. Rows
  // before the first station get "".
  std::string station;
  for (std::size_t r = 0; r < out.table.rows.size(); ++r) {
    const CsvRow& row = out.table.rows[r];
    FocalEvent e;
    e.line = row.line;
    e.row = r;
    double values[3] = {};
    bool whole = true;
    // All three fields are checked before the row is judged, so a row with a bad dip and a bad
    // rake reports both.
    for (int k = 0; k < 3; ++k) {
      const auto column = static_cast<std::size_t>(ranges[k].column);
      // A row shorter than a column is treated as having an empty field there, so it fails with an
      // error rather than indexing past the row.
      const std::string field = column < row.fields.size() ? row.fields[column] : std::string();
      if (!numberOf(field, out.table.decimal, values[k]) || values[k] < ranges[k].low || values[k] > ranges[k].high) {
        char range[64];
        // %g prints the bounds without trailing zeros, giving messages such as "a number from -180
        // to 180".
        std::snprintf(range, sizeof range, "a number from %g to %g", ranges[k].low, ranges[k].high);
        out.errors.push_back(fileName + ":" + std::to_string(row.line) + ": " + ranges[k].name + " '" + field +
                             "' is not " + range);
        whole = false;
      }
    }
    // The station is updated even from a row whose angles are invalid, so that row's station still
    // carries down to the rows after it.
    if (stationColumn >= 0 && static_cast<std::size_t>(stationColumn) < row.fields.size() &&
        !row.fields[static_cast<std::size_t>(stationColumn)].empty())
      station = row.fields[static_cast<std::size_t>(stationColumn)];
    e.station = station;
    e.given = {values[0], values[1], values[2]};
    // e.row is the index into table.rows, not the file line. rewriteFocalTable relies on that
    // index to find the row to overwrite.
    if (whole) out.events.push_back(e);
  }
  return out;
}

std::string rewriteFocalTable(const FocalTable& t, const std::vector<NodalPlane>& planes) {
  const char d = t.table.delimiter;
  std::vector<std::string> lines;
  // Places text on a 1-based file line and grows the list as needed. Lines nobody fills stay empty
  // and come out as blank lines. A line below 1, such as headerLine 0, is dropped.
  const auto place = [&](int line, std::string text) {
    if (line < 1) return;
    if (lines.size() < static_cast<std::size_t>(line)) lines.resize(static_cast<std::size_t>(line));
    lines[static_cast<std::size_t>(line - 1)] = std::move(text);
  };
  place(t.table.headerLine, joined(t.table.names, d));
  std::vector<std::vector<std::string>> rows;
  for (const CsvRow& row : t.table.rows) rows.push_back(row.fields);
  // Events and planes are paired by index. If one list is longer, its surplus entries are ignored.
  for (std::size_t i = 0; i < t.events.size() && i < planes.size(); ++i) {
    std::vector<std::string>& fields = rows[t.events[i].row];
    // A short row is padded with empty fields up to the highest of the three columns. With strike
    // in column 2, dip in 5 and rake in 3, the row gets 6 fields.
    const int width = std::max({t.strikeColumn, t.dipColumn, t.rakeColumn}) + 1;
    if (fields.size() < static_cast<std::size_t>(width)) fields.resize(static_cast<std::size_t>(width));
    fields[static_cast<std::size_t>(t.strikeColumn)] = angleText(planes[i].strike, t.table.decimal);
    fields[static_cast<std::size_t>(t.dipColumn)] = angleText(planes[i].dip, t.table.decimal);
    fields[static_cast<std::size_t>(t.rakeColumn)] = angleText(planes[i].rake, t.table.decimal);
  }
  // Every row goes back on its own line, including rows whose angles were refused, and those keep
  // their fields exactly as read.
  for (std::size_t r = 0; r < rows.size(); ++r) place(t.table.rows[r].line, joined(rows[r], d));
  std::string out;
  // Every placed line, and every blank gap between them, ends with '\n'. Text after the last table
  // line is not written.
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace data

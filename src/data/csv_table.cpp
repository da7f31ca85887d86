#include "data/csv_table.hpp"

#include <cstddef>

namespace data {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Reads one character walker over the text, counting lines (LF, CR-LF or a
// lone CR each end one line).
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;
  int line = 1;

  bool atEnd() const { return pos >= text.size(); }
  char peek() const { return text[pos]; }
  // Steps over a line end at the cursor.
  void skipLineEnd() {
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    ++pos;
    ++line;
  }
  // The physical line from the cursor to its end (line end excluded).
  std::string_view restOfLine() const {
    std::size_t end = pos;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    return text.substr(pos, end - pos);
  }
};

bool isBlank(char c, char delimiter) { return c == ' ' || (c == '\t' && delimiter != '\t'); }

std::string_view trim(std::string_view s, char delimiter) {
  while (!s.empty() && isBlank(s.front(), delimiter)) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back(), delimiter)) s.remove_suffix(1);
  return s;
}

bool isComment(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size() && line[i] == '#';
}

// One field from the cursor up to (not over) the next delimiter or line end.
// A quoted field runs to its closing quote, line ends included; text after
// the closing quote is kept as written. Returns false on an unclosed quote.
bool readField(Cursor& c, char delimiter, std::string& field) {
  field.clear();
  while (!c.atEnd() && isBlank(c.peek(), delimiter)) ++c.pos;
  if (!c.atEnd() && c.peek() == '"') {
    ++c.pos;
    for (;;) {
      if (c.atEnd()) return false;
      const char ch = c.peek();
      if (ch == '"') {
        if (c.pos + 1 < c.text.size() && c.text[c.pos + 1] == '"') {
          field += '"';
          c.pos += 2;
          continue;
        }
        ++c.pos;
        break;
      }
      if (isLineEnd(ch)) {
        const std::size_t from = c.pos;
        c.skipLineEnd();
        field.append(c.text.substr(from, c.pos - from));
        continue;
      }
      field += ch;
      ++c.pos;
    }
  }
  const std::size_t from = c.pos;
  while (!c.atEnd() && c.peek() != delimiter && !isLineEnd(c.peek())) ++c.pos;
  field.append(trim(c.text.substr(from, c.pos - from), delimiter));
  return true;
}

}  // namespace

// Counts of each delimiter outside quotes; the largest wins, ties going to
// tab, then semicolon, then comma.
char detectDelimiter(std::string_view headerLine) {
  int tabs = 0, semicolons = 0, commas = 0;
  bool quoted = false;
  for (char ch : headerLine) {
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    tabs += ch == '\t';
    semicolons += ch == ';';
    commas += ch == ',';
  }
  if (tabs > 0 && tabs >= semicolons && tabs >= commas) return '\t';
  if (semicolons > 0 && semicolons >= commas) return ';';
  return ',';
}

std::string columnKey(std::string_view name) {
  std::string key;
  for (char ch : trim(name, ',')) {
    if (ch == ' ' || ch == '-' || ch == '\t') ch = '_';
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    key += ch;
  }
  return key;
}

// Records are read once the delimiter is known from the first line that is
// neither blank nor a comment; the first record left is the header.
CsvParse parseCsvTable(std::string_view text, std::size_t maxRows) {
  CsvParse out;
  if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());

  Cursor c{text};
  while (!c.atEnd()) {
    const std::string_view line = c.restOfLine();
    if (!isComment(line) && !trim(line, '\0').empty()) {
      out.table.delimiter = detectDelimiter(line);
      break;
    }
    c.pos += line.size();
    if (!c.atEnd()) c.skipLineEnd();
  }
  const char delimiter = out.table.delimiter;

  c = Cursor{text};
  std::string field;
  while (!c.atEnd() && (out.table.headerLine == 0 || out.table.rows.size() < maxRows)) {
    const std::string_view line = c.restOfLine();
    if (isComment(line)) {
      c.pos += line.size();
      if (!c.atEnd()) c.skipLineEnd();
      continue;
    }
    CsvRow row;
    row.line = c.line;
    bool empty = true;
    for (;;) {
      if (!readField(c, delimiter, field)) {
        out.problems.push_back({row.line, "a quoted field is not closed before the end of the file"});
        return out;
      }
      empty = empty && field.empty();
      row.fields.push_back(field);
      if (c.atEnd()) break;
      if (isLineEnd(c.peek())) {
        c.skipLineEnd();
        break;
      }
      ++c.pos;  // the delimiter
    }
    if (empty) continue;
    if (out.table.headerLine == 0) {
      out.table.headerLine = row.line;
      out.table.names = std::move(row.fields);
    } else {
      out.table.rows.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace data

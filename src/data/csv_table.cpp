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

// How often a delimiter appears in a line outside quotes.
int countOutsideQuotes(std::string_view line, char delimiter) {
  int n = 0;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') quoted = !quoted;
    n += !quoted && ch == delimiter;
  }
  return n;
}

// One character of a text read as UTF-8 where its bytes make a UTF-8
// character, else as the Latin-1 character of its byte: the code point, and
// the bytes it takes.
std::size_t readCharacter(std::string_view s, std::size_t i, char32_t& code) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
  if (more > 0 && i + static_cast<std::size_t>(more) < s.size()) {
    char32_t c = b & (0x3F >> more);
    bool whole = true;
    for (int k = 1; k <= more && whole; ++k) {
      const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (whole) {
      code = c;
      return static_cast<std::size_t>(more) + 1;
    }
  }
  code = b;
  return 1;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The plain lower-case letters of a Latin letter with an accent (or a
// ligature), "" for any other character.
std::string_view plainLetters(char32_t c) {
  // U+00C0 to U+00DF; U+00E0 to U+00FF are their lower cases, but for
  // U+00F7 (division sign) and U+00FF (y with diaeresis).
  static constexpr std::string_view UPPER[32] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "",   "ss"};
  if (c == 0xFF || c == 0x178) return "y";
  if (c == 0x152 || c == 0x153) return "oe";
  if (c >= 0xC0 && c <= 0xDF) return UPPER[c - 0xC0];
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return UPPER[c - 0xE0];
  return "";
}

// A field that is a decimal number and nothing else: its decimal mark, 0
// for none ("12", "abc", "1.2.3").
char decimalMarkOf(std::string_view f) {
  std::size_t i = !f.empty() && (f[0] == '-' || f[0] == '+') ? 1 : 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
    return i > from;
  };
  if (!digits() || i >= f.size()) return 0;
  const char mark = f[i++];
  if ((mark != '.' && mark != ',') || !digits() || i != f.size()) return 0;
  return mark;
}

}  // namespace

char detectDelimiter(std::string_view headerLine, const std::vector<std::string_view>& nextLines) {
  char best = 0;
  int bestAgree = -1, bestCount = 0;
  for (const char d : {'\t', ';', ','}) {  // the order of preference on a tie
    const int count = countOutsideQuotes(headerLine, d);
    if (count == 0) continue;
    int agree = 0;
    for (std::string_view line : nextLines) agree += countOutsideQuotes(line, d) == count;
    if (agree > bestAgree || (agree == bestAgree && count > bestCount)) {
      best = d;
      bestAgree = agree;
      bestCount = count;
    }
  }
  return best == 0 ? ',' : best;
}

char detectDecimal(const std::vector<CsvRow>& rows) {
  int points = 0, commas = 0;
  for (const CsvRow& row : rows) {
    for (const std::string& f : row.fields) {
      const char mark = decimalMarkOf(f);
      points += mark == '.';
      commas += mark == ',';
    }
  }
  return commas > points ? ',' : '.';
}

std::string columnKey(std::string_view name) {
  name = trim(name, ',');
  std::string key;
  for (std::size_t i = 0; i < name.size();) {
    char32_t c = 0;
    i += readCharacter(name, i, c);
    if (c == ' ' || c == '\t' || c == '-' || c == '_') {
      if (key.empty() || key.back() != '_') key += '_';
    } else if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    } else if (const std::string_view plain = plainLetters(c); !plain.empty()) {
      key += plain;
    } else {
      appendUtf8(key, c);
    }
  }
  return key;
}

// Records are read once the delimiter is known from the first line that is
// neither blank nor a comment and the lines after it; the first record left
// is the header. The decimal mark is found from the rows read.
CsvParse parseCsvTable(std::string_view text, std::size_t maxRows, CsvLayout layout) {
  CsvParse out;
  if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());

  // The header line, and the lines after it that a delimiter should split
  // as it does the header.
  constexpr std::size_t LINES_LOOKED_AT = 20;
  std::string_view header;
  bool headerFound = false;
  std::vector<std::string_view> next;
  for (Cursor c{text}; !c.atEnd() && next.size() < LINES_LOOKED_AT;) {
    const std::string_view line = c.restOfLine();
    if (!isComment(line) && !trim(line, '\0').empty()) {
      if (!headerFound) {
        header = line;
        headerFound = true;
      } else {
        next.push_back(line);
      }
    }
    c.pos += line.size();
    if (!c.atEnd()) c.skipLineEnd();
  }
  out.table.delimiter = layout.delimiter != 0 ? layout.delimiter : detectDelimiter(header, next);
  const char delimiter = out.table.delimiter;

  Cursor c{text};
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
        out.table.decimal = layout.decimal != 0 ? layout.decimal : detectDecimal(out.table.rows);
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
  out.table.decimal = layout.decimal != 0 ? layout.decimal : detectDecimal(out.table.rows);
  return out;
}

}  // namespace data

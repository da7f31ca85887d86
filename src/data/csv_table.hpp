#pragma once
// A delimited text table as spreadsheets and field apps export it: a header
// row naming the columns, then one row per record.
//
// Delimiter: comma, semicolon or tab, whichever the header row holds most
// often outside quotes (on a tie: tab, then semicolon, then comma). A field
// may be quoted with '"' (a doubled '"' inside stands for one); a quoted
// field runs over line ends to its closing quote, keeping them, so that a
// record is never split there (the reader of faults refuses such a field);
// blanks around a field are dropped. Lines end
// with LF, CR-LF or a lone CR; a UTF-8 byte order mark at the start is
// skipped. A line whose first non-blank character is '#' is a comment, and a
// line with nothing but blanks and delimiters is skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct CsvRow {
  int line = 0;                     // 1-based line of the file the row starts on
  std::vector<std::string> fields;  // as written, quotes removed, blanks trimmed
};

struct CsvTable {
  char delimiter = ',';
  int headerLine = 0;              // 0: the text holds no header row
  std::vector<std::string> names;  // header fields, as written
  std::vector<CsvRow> rows;
};

struct CsvProblem {
  int line = 0;
  std::string message;
};

struct CsvParse {
  CsvTable table;
  std::vector<CsvProblem> problems;  // each one an error (an unclosed quote)
};

// Reading stops once the header and maxRows rows after it are read (the
// header alone for 0): a caller that refuses more rows than it can hold asks
// for one more, and never holds the rest of a table of millions of rows.
CsvParse parseCsvTable(std::string_view text, std::size_t maxRows = static_cast<std::size_t>(-1));

// The delimiter of a header line by the rule above.
char detectDelimiter(std::string_view headerLine);

// A column name as compared: blanks around it dropped, ASCII letters in lower
// case, a blank or hyphen read as an underscore ("Dip Direction",
// "dip-direction" and "DIP_DIRECTION" all give "dip_direction").
std::string columnKey(std::string_view name);

}  // namespace data

#pragma once
// A delimited text table as spreadsheets and field apps export it: a header
// row naming the columns, then one row per record.
//
// Delimiter: comma, semicolon or tab (detectDelimiter), unless the caller
// names it. Decimal mark: a point or a comma (detectDecimal), unless the
// caller names it; the fields keep it as written, for the reader of each
// column to take its numbers by it. A field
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

// The delimiter and the decimal mark of a table, each 0 to be found from
// the text.
struct CsvLayout {
  char delimiter = 0;  // ',', ';' or '\t'
  char decimal = 0;    // '.' or ','
  // --weight-by quality: a table of faults weighs its data by their quality
  // rank (field_faults.hpp), not by a weight column.
  bool weightByQuality = false;
};

struct CsvRow {
  int line = 0;                     // 1-based line of the file the row starts on
  std::vector<std::string> fields;  // as written, quotes removed, blanks trimmed
};

struct CsvTable {
  char delimiter = ',';
  char decimal = '.';              // the numbers' decimal mark, '.' or ','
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
// The layout's delimiter and decimal mark, where it names them, stand for
// those found from the text.
CsvParse parseCsvTable(std::string_view text, std::size_t maxRows = static_cast<std::size_t>(-1),
                       CsvLayout layout = {});

// The delimiter of a table from its header line and the lines after it (up
// to 20 of them are looked at): of comma, semicolon and tab, those the
// header holds outside quotes; among them the one that splits the most of
// the next lines into as many fields as the header; on a tie the one the
// header holds most, then tab, semicolon, comma. A comma when the header
// holds none. A semicolon table with decimal commas is told by its header,
// or by its rows when the header holds commas too.
char detectDelimiter(std::string_view headerLine, const std::vector<std::string_view>& nextLines = {});

// The decimal mark of a table's rows: a comma when more of its fields are
// decimal numbers written with a comma ("12,5", "-3,25") than with a point,
// else a point. Only a field that is a number and nothing else counts.
char detectDecimal(const std::vector<CsvRow>& rows);

// A column name, or a word of a column, as compared: blanks around it
// dropped; letters in lower case, without their accents, whether written in
// UTF-8 or in Latin-1 bytes ("É", "é" and the byte 0xE9 all give "e", "œ"
// gives "oe", "ß" "ss"); each run of blanks, hyphens and underscores read as
// one underscore ("Dip Direction", "dip-direction" and "DIP_DIRECTION" all
// give "dip_direction"; "Numéro" and "NUMERO" give "numero"). Characters
// with no plain letter are kept, in UTF-8.
std::string columnKey(std::string_view name);

}  // namespace data

// The table reader: delimiters, decimal marks, quotes, comments, blank
// lines, byte order mark and line ends, each case with the rows and the
// lines they start on; the column keys, accents and cases folded.
#include "data/csv_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace data;

namespace {

struct Row {
  int line;
  std::vector<std::string> fields;
};

struct Case {
  const char* what;
  std::string text;
  char delimiter;
  char decimal;
  int headerLine;
  std::vector<std::string> names;
  std::vector<Row> rows;
};

TEST(CsvTable, ReadsTheLayoutsSpreadsheetsWrite) {
  const Case cases[] = {
      {"comma, LF", "strike,dip,rake\n10,45,-90\n200,60.5,30\n", ',', '.', 1,
       {"strike", "dip", "rake"}, {{2, {"10", "45", "-90"}}, {3, {"200", "60.5", "30"}}}},
      {"semicolon, CR-LF, no final line end", "strike;dip;rake\r\n10;45;-90\r\n11;46;-91", ';', '.', 1,
       {"strike", "dip", "rake"}, {{2, {"10", "45", "-90"}}, {3, {"11", "46", "-91"}}}},
      {"tab, blanks inside names and around fields", "Dip Direction\tdip\n 120 \t 35\n", '\t', '.', 1,
       {"Dip Direction", "dip"}, {{2, {"120", "35"}}}},
      {"byte order mark, comments, blank lines, a row of delimiters",
       "\xEF\xBB\xBF# site A\n\n  # measured 2023\nstrike,dip\n\n,,\n10,20\n   \n# end\n30,40\n", ',', '.', 4,
       {"strike", "dip"}, {{7, {"10", "20"}}, {10, {"30", "40"}}}},
      {"quotes: a delimiter, a doubled quote, a line end inside",
       "label,dip\n\"a,b\",1\n\"say \"\"hi\"\"\", 2\n\"two\nlines\",3\n\"\",4\n", ',', '.', 1,
       {"label", "dip"},
       {{2, {"a,b", "1"}}, {3, {"say \"hi\"", "2"}}, {4, {"two\nlines", "3"}}, {6, {"", "4"}}}},
      {"lone CR line ends", "strike,dip\r10,20\r30,40\r", ',', '.', 1, {"strike", "dip"},
       {{2, {"10", "20"}}, {3, {"30", "40"}}}},
      {"short and long rows are kept as written", "a,b,c\n1\n1,2,3,4\n", ',', '.', 1, {"a", "b", "c"},
       {{2, {"1"}}, {3, {"1", "2", "3", "4"}}}},
      {"semicolon file with decimal commas in quotes", "dip;rake\n\"12,5\";3\n", ';', ',', 1, {"dip", "rake"},
       {{2, {"12,5", "3"}}}},
      {"semicolons and decimal commas, as a French spreadsheet writes them",
       "Pendage;Pitch;Jeu\n12,5;-3,25;N\n40;7,5;I\n", ';', ',', 1, {"Pendage", "Pitch", "Jeu"},
       {{2, {"12,5", "-3,25", "N"}}, {3, {"40", "7,5", "I"}}}},
      {"a header with commas in its names: the rows tell the semicolon",
       "Direction (azimut, degres);Pendage (0, 90);Jeu (N, I, D, S)\n10,5;40;N\n20;45,5;I\n", ';', ',', 1,
       {"Direction (azimut, degres)", "Pendage (0, 90)", "Jeu (N, I, D, S)"},
       {{2, {"10,5", "40", "N"}}, {3, {"20", "45,5", "I"}}}},
      {"only comments", "# nothing\n\n", ',', '.', 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvParse p = parseCsvTable(c.text);
    EXPECT_TRUE(p.problems.empty());
    EXPECT_EQ(p.table.delimiter, c.delimiter);
    EXPECT_EQ(p.table.decimal, c.decimal);
    EXPECT_EQ(p.table.headerLine, c.headerLine);
    EXPECT_EQ(p.table.names, c.names);
    ASSERT_EQ(p.table.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(p.table.rows[i].line, c.rows[i].line) << "row " << i;
      EXPECT_EQ(p.table.rows[i].fields, c.rows[i].fields) << "row " << i;
    }
  }
}

TEST(CsvTable, UnclosedQuoteNamesTheLineItOpensOn) {
  const CsvParse p = parseCsvTable("strike,dip\n10,20\n\"30,40\n50,60\n");
  ASSERT_EQ(p.problems.size(), 1u);
  EXPECT_EQ(p.problems[0].line, 3);
  EXPECT_EQ(p.problems[0].message, "a quoted field is not closed before the end of the file");
  ASSERT_EQ(p.table.rows.size(), 1u);  // the rows before it are kept
}

// Reading stops after the header and the rows asked for; comments and
// blank rows are not counted.
TEST(CsvTable, StopsAfterTheRowsAskedFor) {
  const std::string text = "# a\n\nstrike,dip\n1,2\n\n# b\n3,4\n5,6\n\"7\n\n";
  const struct {
    std::size_t maxRows;
    std::vector<int> lines;
  } cases[] = {{0, {}}, {2, {4, 7}}, {3, {4, 7, 8}}, {99, {4, 7, 8}}};
  for (const auto& c : cases) {
    const CsvParse p = parseCsvTable(text, c.maxRows);
    EXPECT_EQ(p.table.headerLine, 3);
    std::vector<int> lines;
    for (const CsvRow& r : p.table.rows) lines.push_back(r.line);
    EXPECT_EQ(lines, c.lines) << c.maxRows;
    EXPECT_EQ(p.problems.size(), c.maxRows > 3 ? 1u : 0u) << c.maxRows;  // the unclosed quote, once reached
  }
}

// The header's delimiters, the rows deciding between those it holds.
TEST(CsvTable, DelimiterOfTheHeaderAndTheRows) {
  struct {
    const char* header;
    std::vector<std::string_view> rows;
    char delimiter;
  } cases[] = {
      {"strike,dip,rake", {}, ','},
      {"strike;dip;rake", {}, ';'},
      {"strike\tdip\trake", {}, '\t'},
      {"\"a;b\",c,d", {}, ','},  // a delimiter inside quotes does not count
      {"a;b,c", {}, ';'},        // a tie: semicolon before comma
      {"a\tb;c", {}, '\t'},      // a tie: tab first
      {"strike", {}, ','},       // none: comma
      {"a;b,c", {"1;2,5", "3;4"}, ';'},
      {"a,b,c;d", {"1,2,3;4", "5,6,7;8"}, ','},  // both split every row: the header's most
      // more commas than semicolons in the header, rows of semicolons
      {"Dir (azimut, deg);Pendage (0, 90);Jeu (N, I)", {"10,5;40;N", "20;45;I"}, ';'},
  };
  for (const auto& c : cases) EXPECT_EQ(detectDelimiter(c.header, c.rows), c.delimiter) << c.header;
}

TEST(CsvTable, DecimalMarkOfTheRows) {
  struct {
    std::vector<std::string> fields;
    char decimal;
  } cases[] = {
      {{"12,5", "3"}, ','},
      {{"12.5", "3"}, '.'},
      {{"12", "N", ""}, '.'},                 // no decimals: a point
      {{"-3,25", "+7,5", "0.5"}, ','},        // the most
      {{"1,5", "2.5"}, '.'},                  // a tie: a point
      {{"1,2,3", "12,", ",5", "a,5", "1,5e3"}, '.'},  // not numbers alone
  };
  for (const auto& c : cases) {
    std::vector<CsvRow> rows = {{2, {c.fields.begin(), c.fields.begin() + 1}},
                                {3, {c.fields.begin() + 1, c.fields.end()}}};
    EXPECT_EQ(detectDecimal(rows), c.decimal) << ::testing::PrintToString(c.fields);
  }
}

// A delimiter or a decimal mark the caller names stands for the one found.
TEST(CsvTable, LayoutGivenByTheCaller) {
  const std::string text = "a;b,c\n1;2,5\n";
  const struct {
    CsvLayout layout;
    char delimiter, decimal;
    std::vector<std::string> row;
  } cases[] = {
      {{}, ';', ',', {"1", "2,5"}},
      {{',', 0}, ',', '.', {"1;2", "5"}},
      {{0, '.'}, ';', '.', {"1", "2,5"}},
      {{'\t', ','}, '\t', ',', {"1;2,5"}},
  };
  for (const auto& c : cases) {
    const CsvParse p = parseCsvTable(text, static_cast<std::size_t>(-1), c.layout);
    EXPECT_EQ(p.table.delimiter, c.delimiter);
    EXPECT_EQ(p.table.decimal, c.decimal);
    ASSERT_EQ(p.table.rows.size(), 1u);
    EXPECT_EQ(p.table.rows[0].fields, c.row);
  }
}

TEST(CsvTable, ColumnKeys) {
  const struct {
    std::string name, key;
  } cases[] = {
      {" Dip Direction ", "dip_direction"},
      {"dip-direction", "dip_direction"},
      {"PITCH_QUADRANT", "pitch_quadrant"},
      {"Dip\tDir", "dip_dir"},
      {"Direction  de - pendage", "direction_de_pendage"},  // a run of blanks and hyphens: one underscore
      {"Num\xC3\xA9ro", "numero"},                         // UTF-8
      {"NUM\xC3\x89RO", "numero"},
      {"Num\xE9ro", "numero"},                             // Latin-1
      {"S\xC3\xA9nestre", "senestre"},
      {"\xC3\x80 \xC3\xA7" "a \xC3\xAE\xC3\xB4 \xC3\xBC\xC3\xBF", "a_ca_io_uy"},
      {"\xC5\x92uvre \xC3\x9F", "oeuvre_ss"},
      {"\xC9t\xE9", "ete"},                               // Latin-1 bytes before ASCII
      {"N\xC2\xB0", "n\xC2\xB0"},                          // no plain letter: kept
      {"n\xB0", "n\xC2\xB0"},                               // ... in UTF-8
      {"a\xE2\x80\x99" "b", "a\xE2\x80\x99" "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(columnKey(c.name), c.key) << c.name;
}

}  // namespace

// Bad inputs run through the whole program as a user meets them: wrong or
// malformed files, values out of range, odd line ends, an exhausted or
// closed console, names refused, a full disk. Every run must end by itself,
// without a signal, with the exit status and error message that say what is
// wrong (file and line), no NaN, and the directory as it should be: a whole
// report under its name, or (when the run failed) exactly what was written
// before the error under report.txt.failed and the previous report.txt
// untouched; input files as they were, and no other file.
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quenor_process.hpp"
#include "text_match.hpp"

namespace {

using testrun::RunResult;
using testrun::RunSetup;

const std::string ANSWERS = "\nrun.par\nrun.dat\nreport.txt\n";
const std::string FIN_LINE =
    " ************************************  FIN  ************************************\n";

std::string readExample(const std::string& name) {
  std::ifstream f(std::string(QUENOR_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// The normal-faulting example: its title and its 30 data records.
struct Example {
  std::string title;
  std::vector<std::string> records;
  Example() {
    const std::vector<std::string> all = lines(readExample("normal.dat"));
    title = all.front();
    records.assign(all.begin() + 1, all.end() - 1);
  }
};
const Example& normal() {
  static const Example e;
  return e;
}

// A data file: title, records, end record (none when END is empty).
std::string dataFile(const std::string& title, const std::vector<std::string>& records,
                     const std::string& END = "  999") {
  std::string text = title + "\n";
  for (const std::string& r : records) text += r + "\n";
  if (!END.empty()) text += END + "\n";
  return text;
}

std::string normalData() { return dataFile(normal().title, normal().records); }

// A record with columns FIRST to LAST (1-based) replaced by TEXT.
std::string withColumns(std::string record, int FIRST, int LAST, const std::string& TEXT) {
  if (record.size() < static_cast<std::size_t>(LAST)) record.resize(LAST, ' ');
  record.replace(FIRST - 1, LAST - FIRST + 1, TEXT);
  return record;
}

std::string padded(const std::string& text, std::size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

std::string field(int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return std::string(width - digits.size(), ' ') + digits;
}

// " *" then TEXT up to column 79, "*" in column 80.
std::string boxLine(const std::string& text) { return " *" + padded(text, 77) + "*\n"; }

// The report's head when the data echo is on: header, empty record, title.
std::string echoHead(const std::string& title) {
  return "  Resultats du traitement par le programme QUENOR\n \n " + padded(title, 80) + "\n";
}
// The echo of the first two records of the example.
const std::string ECHO_1_2 =
    "  315    43     S    0      215   N     1  SA \n"
    "  254    40     N   78   W    0   N     2  SA \n";

// The chosen-parameters box up to the run-control values: the title's
// first CUT bytes on one line, the rest of its 80 on the next.
std::string boxHead(const std::string& title, std::size_t CUT = 59) {
  const std::string t = padded(title, 80);
  return "\n\n *******************     PARAMETRES CHOISIS     ********************************\n" +
         boxLine("") + boxLine("  " + t.substr(0, CUT)) + boxLine("  " + t.substr(CUT)) +
         boxLine("");
}

// The rest of the box, once the run-control values are read and accepted.
std::string boxValues(int INDX, int POURC, int NTIR, int ISEED) {
  return boxLine("  VALEUR DE INDX CHOISIE " + field(INDX, 1)) +
         boxLine("  POURC ENTAGE SERVANT A LA MINIMISATION  " + field(POURC, 3)) +
         boxLine("  NOMBRE  DE TIRAGES AU HASARD:   " + field(NTIR, 3)) +
         boxLine("  NOMBRE SERVANT A CE TIRAGE  " + field(ISEED, 9)) +
         boxLine("  NOMBRE DE TRIS DURANT LA MINIMISATION    50") + boxLine("") + "  " +
         std::string(77, '*') + "\n";
}

// Every run starts beside a previous report, which only a whole run replaces.
const std::string PREVIOUS = "THE PREVIOUS REPORT\n";

enum class Report {
  Absent,    // never opened: report.txt is the previous report, no .failed
  Exact,     // the run failed: report.txt.failed holds exactly the expected text
  Complete,  // a whole run: the report ends with the FIN line
};

struct Case {
  std::string name;
  std::string par;
  std::string dat;
  int status;
  std::string errors;  // regex searched in the error output; "" means none
  Report kind;
  std::string report = "";
  std::string answers = ANSWERS;
  std::string console = "";  // regex searched in the console output
  int errorLines = 1;        // lines of the error output, when errors is not "" (ANY_LINES: any)
  // Further files in the run's directory, and the name of the report when
  // it is not report.txt.
  std::map<std::string, std::string> extra = {};
  std::string reportName = "report.txt";
};

constexpr int ANY_LINES = -1;
// An error output of data-file warnings and nothing else.
const std::string WARNINGS_ONLY = R"(^(quenor: run\.dat:[0-9]+: [^\n]*\n)+$)";

RunResult run(const Case& c) {
  RunSetup s;
  s.files = {{"run.par", c.par}, {"run.dat", c.dat}, {"report.txt", PREVIOUS}};
  s.files.insert(c.extra.begin(), c.extra.end());
  s.answers = c.answers;
  return testrun::runQuenor(s);
}

// A printed NaN or infinity (an "INF" field, not the word INFERIEURE).
bool hasNonNumber(const std::string& report) {
  return testtext::found(report, "NaN|(^|[ -])INF( |$)", true);
}

bool endsWithFin(const std::string& report) { return report.ends_with(FIN_LINE); }

void check(const Case& c, const RunResult& r) {
  SCOPED_TRACE(c.name);
  ASSERT_FALSE(r.timedOut) << "the run hangs";
  ASSERT_EQ(r.signal, 0) << "the run ends on a signal\n" << r.errors;
  EXPECT_EQ(r.status, c.status) << r.errors;
  if (c.errors.empty()) {
    EXPECT_EQ(r.errors, "");
  } else {
    EXPECT_TRUE(testtext::found(r.errors, c.errors))
        << "error output: " << r.errors << "expected: " << c.errors;
    if (c.errorLines != ANY_LINES) {
      EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), c.errorLines) << r.errors;
    }
  }
  if (!c.console.empty()) {
    EXPECT_TRUE(testtext::found(r.console, c.console)) << c.console;
  }
  // The directory: the inputs as they were, the report or its .failed
  // companion, nothing else (no temporary file left behind).
  std::set<std::string> expected = {"run.par", "run.dat", "report.txt", c.reportName};
  for (const auto& [name, content] : c.extra) expected.insert(name);
  switch (c.kind) {
    case Report::Absent:
      EXPECT_EQ(r.outputs.at("report.txt"), PREVIOUS);
      break;
    case Report::Exact:
      expected.insert("report.txt.failed");
      EXPECT_EQ(r.outputs.at("report.txt"), PREVIOUS) << "a failed run replaced the previous report";
      ASSERT_TRUE(r.hasFailedReport);
      EXPECT_EQ(r.failedReport, c.report);
      EXPECT_NE(r.errors.find("(what was written is kept in report.txt.failed)"), std::string::npos)
          << r.errors;
      EXPECT_FALSE(hasNonNumber(r.failedReport));
      break;
    case Report::Complete: {
      ASSERT_TRUE(r.outputs.count(c.reportName));
      const std::string& report = r.outputs.at(c.reportName);
      EXPECT_TRUE(endsWithFin(report));
      EXPECT_FALSE(hasNonNumber(report));
      if (c.reportName != "report.txt") {
        EXPECT_EQ(r.outputs.at("report.txt"), PREVIOUS);
      }
      break;
    }
  }
  std::set<std::string> found;
  for (const auto& [name, content] : r.outputs) found.insert(name);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(r.files.at("run.par"), c.par) << "the parameters file was changed";
  EXPECT_EQ(r.files.at("run.dat"), c.dat) << "the data file was changed";
  for (const auto& [name, content] : c.extra) {
    if (name != c.reportName) {
      EXPECT_EQ(r.files.at(name), content) << name << " was changed";
    }
  }
}

void checkAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) check(c, run(c));
}

const std::string RUN_CONTROL = "1 80 20 0 0\n";

// ---------------------------------------------------------------------------
// The parameters file

TEST(BadParameters, MissingGroupsAndBadSelectionLists) {
  const std::string T = normal().title;
  const std::string D = normalData();
  std::string list201 = "0 0\n";
  for (int n = 1; n <= 201; ++n) list201 += std::to_string(n) + (n % 20 == 0 ? "\n" : " ");
  list201 += "999\n" + RUN_CONTROL;
  checkAll({
      {"empty parameters file", "", D, 1,
       R"(^quenor: input error: end of file in run\.par after line 0: expected an integer \(value 1 of 2\))",
       Report::Exact, ""},
      {"selection header cut short", "1\n", D, 1,
       R"(end of file in run\.par after line 1: expected an integer \(value 2 of 2\))",
       Report::Exact, ""},
      {"selection list then end of file", "0 0\n12 14\n", D, 1,
       R"(end of file in run\.par after line 2: expected an integer \(value 1 of 5\))",
       Report::Exact, boxHead(T)},
      {"run control cut short", "1 0\n1 80 20\n", D, 1,
       R"(end of file in run\.par after line 2: expected an integer \(value 4 of 5\))",
       Report::Exact, boxHead(T)},
      {"imposed angles cut short", "1 0\n6 80 20 0 0\n1.0 2.0\n", D, 1,
       R"(end of file in run\.par after line 3: expected a real \(value 3 of 4\))", Report::Exact,
       boxHead(T) + boxValues(6, 80, 20, 0)},
      {"principal axes cut short", "1 0\n5 80 20 0 0\n120 30 300\n", D, 1,
       R"(end of file in run\.par after line 3: expected an integer \(value 4 of 5\))",
       Report::Exact, boxHead(T) + boxValues(5, 80, 20, 0)},
      {"201 numbers in the selection list", list201, D, 1,
       R"(run\.par, line 12: more than 200 numbers in the selection list)", Report::Exact, ""},
      {"12-digit selection token", "0 0\n12 123456789012 999\n" + RUN_CONTROL, D, 1,
       R"(run\.par, line 2: the number '123456789012' does not fit in a 32-bit integer)",
       Report::Exact, ""},
      {"letter in a selection token", "0 0\n12 1x 999\n" + RUN_CONTROL, D, 1,
       R"(run\.par, line 2: '1x' in the selection list is not an integer)", Report::Exact, ""},
  });
}

// A letter in each numeric field of each list-directed group in turn.
TEST(BadParameters, LetterInEveryNumericField) {
  struct Group {
    std::string before;               // lines before the group
    std::vector<std::string> values;  // the group's values
    bool real(std::size_t i) const { return values[i].find('.') != std::string::npos; }
    std::string reportHead;
  };
  const std::string T = normal().title;
  const std::vector<Group> groups = {
      {"", {"1", "0"}, ""},
      {"1 0\n", {"1", "80", "20", "0", "0"}, boxHead(T)},
      {"1 0\n6 80 20 0 0\n", {"1.0", "0.5", "2.0", "0.4"}, boxHead(T) + boxValues(6, 80, 20, 0)},
      {"1 0\n5 80 20 0 0\n", {"120", "30", "300", "60", "0.4"},
       boxHead(T) + boxValues(5, 80, 20, 0)},
  };
  std::vector<Case> cases;
  for (const Group& g : groups) {
    const int line = static_cast<int>(std::count(g.before.begin(), g.before.end(), '\n')) + 1;
    for (std::size_t i = 0; i < g.values.size(); ++i) {
      std::string group;
      for (std::size_t j = 0; j < g.values.size(); ++j)
        group += (j ? " " : "") + (j == i ? g.values[j] + "x" : g.values[j]);
      const std::string n = std::to_string(g.values.size());
      cases.push_back({"line " + std::to_string(line) + " value " + std::to_string(i + 1),
                       g.before + group + "\n" + (line == 1 ? RUN_CONTROL : ""), normalData(), 1,
                       "run\\.par, line " + std::to_string(line) + ": expected " +
                           (g.real(i) ? "a real" : "an integer") + " \\(value " +
                           std::to_string(i + 1) + " of " + n + "\\), found \"" + g.values[i] +
                           "x\"",
                       Report::Exact, g.reportHead});
    }
  }
  checkAll(cases);
}

// Values that cannot give a run are refused after the box head; the others
// run to the end.
TEST(BadParameters, OutOfRangeRunControl) {
  const std::string T = normal().title;
  const std::string D = normalData();
  auto refused = [&](const std::string& values, const std::string& why) {
    return Case{values, "1 0\n" + values + "\n", D, 1,
                R"(^quenor: run control in run\.par, line 2, rejected: )" + why, Report::Exact,
                boxHead(T)};
  };
  auto runs = [&](const std::string& values) {
    return Case{values, "1 0\n" + values + "\n", D, 0, "", Report::Complete};
  };
  checkAll({
      refused("0 80 20 0 0", "INDX = 0 .*outside the allowed range 1 to 6"),
      refused("7 80 20 0 0", "INDX = 7 .*outside the allowed range 1 to 6"),
      refused("1 80 0 0 0", "NTIR = 0 .*below the allowed minimum 1"),
      refused("2 80 -5 0 0", "NTIR = -5 .*below the allowed minimum 1"),
      refused("1 0 20 0 0", "IND = POURC x NDATA / 100 = 0 "),
      refused("1 10 20 0 0", "IND = POURC x NDATA / 100 = 3 "),
      refused("1 2000000000 20 0 0", "IND = POURC x NDATA / 100 = 600000000 "),
      runs("1 80 20 -3 0"),
      runs("1 101 20 0 0"),
      runs("6 80 0 0 0\n1.0E30 -1.0E30 3.0E38 7.0"),
      runs("5 80 20 0 0\n999 -999 123456 -400 99.0"),
      // Every value a 32-bit field holds is worked out without overflow
      // (the sanitizer build aborts on a signed overflow).
      refused("-2147483648 80 20 0 0", "INDX = -2147483648 .*outside the allowed range 1 to 6"),
      refused("1 80 -2147483648 0 0", "NTIR = -2147483648 .*below the allowed minimum 1"),
      refused("1 -2147483648 20 0 0", "IND = POURC x NDATA / 100 = -644245094 "),
      refused("1 2147483647 20 0 0", "IND = POURC x NDATA / 100 = 644245094 "),
      runs("5 80 20 0 0\n-2147483648 -2147483648 2147483647 2147483647 0.5"),
      runs("4 80 20 0 0\n2147483647 2147483647 -2147483648 -2147483648 0.5"),
      runs("2 80 20 0 0\n-2147483648 2147483647 0 0 0.5"),
      runs("3 80 20 0 0\n0 0 -2147483648 -2147483648 0.5"),
      runs("1 80 20 0 -2147483648"),
      runs("1 80 20 0 2147483647"),
      {"one beyond 32 bits", "1 0\n1 80 2147483648 0 0\n", D, 1,
       R"(run\.par, line 2: expected an integer \(value 3 of 5\), found "2147483648")",
       Report::Exact, boxHead(T)},
  });
}

// The selection list is read in columns 1-80: a number cut there is an
// error, not a different number; numbers wholly beyond are ignored with a
// warning. A line too long for a record is an error, not a silent cut.
TEST(BadParameters, SelectionColumnsAndLongLines) {
  const std::string T = normal().title;
  const std::string D = normalData();
  // "102 125" with 125 in columns 79-81: read in 80 columns it would be 12.
  const std::string crossing = std::string(74, ' ') + "102 125";
  // 999 in columns 82-84: not the end of the list, which ends on line 3.
  const std::string beyond = padded("12 14", 81) + "999";
  Case warned{"a number beyond column 80", "0 1\n" + beyond + "\n999\n" + RUN_CONTROL, D, 0,
              R"(^quenor: run\.par:2: the selection list is read in columns 1-80: "999" after column 80 is ignored\n$)",
              Report::Complete};
  checkAll({
      {"a number across column 80", "0 1\n" + crossing + " 999\n" + RUN_CONTROL, D, 1,
       R"(^quenor: input error in run\.par, line 2: the token '125' runs past column 80 \(columns 79-81\))",
       Report::Exact, ""},
      {"999 across column 80", "0 1\n" + std::string(78, ' ') + "999\n" + RUN_CONTROL, D, 1,
       R"(run\.par, line 2: the token '999' runs past column 80 \(columns 79-81\))",
       Report::Exact, ""},
      warned,
      {"a run-control line of 9012 characters", "1 0\n1 80 20 0 0" + std::string(9001, ' ') + "\n",
       D, 1,
       R"(^quenor: input error in run\.par, line 2: the line has 9012 characters, more than the 8192 a line may hold)",
       Report::Exact, boxHead(T)},
      {"a data line of 8193 characters", "1 1\n" + RUN_CONTROL,
       dataFile(normal().title, {normal().records[0] + std::string(8193 - normal().records[0].size(), ' ')}),
       1, R"(run\.dat, line 2: the line has 8193 characters, more than the 8192 a line may hold)",
       Report::Exact, echoHead(T)},
  });
}

// ---------------------------------------------------------------------------
// The data file

TEST(BadData, MissingRecordsAndBadFields) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  const Example& e = normal();
  const std::vector<std::string> first2(e.records.begin(), e.records.begin() + 2);
  const std::string HEAD = echoHead(e.title);

  // The third record (line 4) spoilt in one field.
  auto spoilt = [&](const std::string& name, int FIRST, int LAST, const std::string& TEXT) {
    std::vector<std::string> records = e.records;
    records[2] = withColumns(records[2], FIRST, LAST, TEXT);
    return Case{"letter in " + name, P, dataFile(e.title, records), 1,
                "run\\.dat, line 4: expected an integer \\(I" + std::to_string(LAST - FIRST + 1) +
                    "\\) in columns " + std::to_string(FIRST) + "-" + std::to_string(LAST) +
                    ", found \"" + TEXT + "\"",
                Report::Exact, HEAD + ECHO_1_2};
  };

  // ISEL = 0: the data whose numbers are listed are left out; here all 30.
  std::string leaveOutAll = "0 1\n";
  for (int n = 1; n <= 30; ++n) leaveOutAll += std::to_string(n) + (n == 20 ? "\n" : " ");
  leaveOutAll += "999\n" + RUN_CONTROL;
  const std::string END =
      "without the end record: a line with a strike above 400, such as 999, in columns 3-5";

  std::vector<std::string> over300 = lines(readExample("capacity.dat"));
  over300.insert(over300.end() - 1, over300[1]);
  std::string over300Text;
  for (const std::string& l : over300) over300Text += l + "\n";

  checkAll({
      {"empty data file", P, "", 1,
       R"(^quenor: input error: run\.dat is empty: it must start with a title line)",
       Report::Exact, ""},
      {"title only", P, "SITE\n", 1, R"(^quenor: input error: run\.dat ended after line 1 )" + END,
       Report::Exact, echoHead("SITE")},
      {"no end record", P, dataFile(e.title, first2, ""), 1,
       R"(^quenor: input error: run\.dat ended after line 3 )" + END, Report::Exact,
       HEAD + ECHO_1_2},
      // No datum kept: blamed on the data file or on the selection, not on
      // the run control.
      {"title and end record only", P, "SITE\n  999\n", 1,
       R"(^quenor: input error: run\.dat holds no data record: its end record comes right after the title)",
       Report::Exact, echoHead("SITE") + boxHead("SITE")},
      {"a selection that leaves out every datum", leaveOutAll, normalData(), 1,
       R"(^quenor: input error: the selection list of run\.par \(ISEL = 0\) keeps none of the 30 data records of run\.dat)",
       Report::Exact, echoHead(e.title) + boxHead(e.title)},
      // Bytes of a binary file are escaped in the message, a NUL too.
      {"binary bytes in a field", P,
       dataFile(e.title, {withColumns(e.records[0], 3, 5, std::string("3\0\x01", 3))}), 1,
       R"(run\.dat, line 2: expected an integer \(I3\) in columns 3-5, found "3\\x00\\x01")",
       Report::Exact, HEAD},
      spoilt("the strike", 3, 5, "3x5"),
      spoilt("the dip", 10, 11, "4x"),
      spoilt("the pitch", 21, 22, " x"),
      spoilt("the striation azimuth", 29, 31, "2x5"),
      spoilt("the datum number", 70, 72, " x3"),
      {"letter in the end record", P, dataFile(e.title, first2, "  999    4x"), 1,
       R"(run\.dat, line 4: expected an integer \(I2\) in columns 10-11, found "4x")",
       Report::Exact, HEAD + ECHO_1_2},
      // The repeated datum number is also a warning, on the line before.
      {"301 data", "1 0\n" + RUN_CONTROL, over300Text, 1,
       R"(^quenor: run\.dat:302: datum number 1 is also on line 2[^\n]*\n.*run\.dat, line 302: .*kept datum 301, beyond the limit of 300 kept data)",
       Report::Exact, "", ANSWERS, "", 2},
  });
}

// A data file is told from a table by its records, not by its title; a
// strike above 400 ends the data with a warning when records follow it; a
// table's errors name the table's own lines, and a field running over two
// lines refuses its row instead of adding a record.
TEST(BadData, TablesAndTheEndOfTheData) {
  const std::string P = "1 0\n" + RUN_CONTROL;
  const Example& e = normal();
  std::vector<std::string> ended = e.records;
  ended.insert(ended.begin() + 20, "  729");

  std::vector<std::string> table = lines(readExample("normal-pitch.csv"));  // two comments, the header on line 3
  ASSERT_EQ(table[4].substr(table[4].size() - 3), ",SA");
  table[4].replace(table[4].size() - 2, 2, "\"S\nA\"");
  std::string split;
  for (const std::string& l : table) split += l + "\n";
  std::string over300 = "# 1\n# 2\n# 3\n# 4\n# 5\nstrike,dip,rake\n";
  for (int k = 0; k < 305; ++k) over300 += std::to_string(k % 360) + "," + std::to_string(30 + k % 50) + ",-80\n";

  checkAll({
      {"a title that reads as a header", P, dataFile("STRIKE, DIP, PITCH (SITE 12)", e.records), 0, "",
       Report::Complete},
      {"records after a strike above 400", P, dataFile(e.title, ended), 0,
       R"(^quenor: run\.dat:22: strike 729 is above 400 and ends the data: the 10 records after it are not read\n$)",
       Report::Complete},
      {"a label over two lines in a table", P, split, 1,
       R"(^quenor: run\.dat:5: label holds a line break \(the quoted field runs on to line 6\))", Report::Exact, "",
       ANSWERS, "", 2},
      // The dialogue writes the text report: a table of more data than it
      // holds is refused (quenor run takes it without the report).
      {"301 rows in a table", P, over300, 1,
       R"(^quenor: input error in run\.dat, line 302: .*kept datum 301, beyond the limit of 300 kept data of the text report \(quenor run without -o)",
       Report::Exact, "", ANSWERS, "", 1},
  });
}

// quenor convert says of a table what quenor run says, and --strict refuses
// the run on it.
TEST(BadData, ConvertWarnsAsARunDoes) {
  std::string table = readExample("normal-pitch.csv");
  table += "0,60,N,30,E,N,31,SA\n185,50,s,20,N,D,32,SA\n";
  RunSetup s;
  s.files = {{"run.par", "1 0\n" + RUN_CONTROL}, {"site.csv", table}};
  s.args = {"convert", "site.csv", "-o", "site.dat"};
  const RunResult converted = testrun::runQuenor(s);
  s.args = {"run", "run.par", "site.csv", "-o", "r.txt", "-q"};
  const RunResult ran = testrun::runQuenor(s);
  s.args.push_back("--strict");
  const RunResult strict = testrun::runQuenor(s);
  ASSERT_EQ(converted.status, 0) << converted.errors;
  ASSERT_EQ(ran.status, 0) << ran.errors;
  auto warnings = [](const std::string& errors) {
    std::string out;
    // The data's warnings; those on how the answer fits a datum come after
    // the run, and convert has no answer.
    for (const std::string& l : lines(errors))
      if (testtext::found(l, R"(^quenor: site\.csv:[0-9]+: )") && !testtext::found(l, "probably reversed$"))
        out += l + "\n";
    return out;
  };
  EXPECT_EQ(warnings(ran.errors), warnings(converted.errors));
  EXPECT_TRUE(testtext::found(warnings(ran.errors),
                              R"(^quenor: site\.csv:34: dip quadrant 'N' lies along the strike line 000-180.*\n)"
                              R"(quenor: site\.csv:34: pitch quadrant 'E' lies square .*\n)"
                              R"(quenor: site\.csv:35: dip quadrant 's' is 5 degrees from the strike line 005-185.*\n$)"))
      << ran.errors;
  EXPECT_EQ(strict.status, 1) << strict.errors;
}

// Angles outside their ranges are converted as they stand, and the
// degenerate planes of the azimuth form give finite vectors: the run ends
// normally without a NaN, the data file's warnings on standard error.
TEST(BadData, OutOfRangeAnglesRunToTheEnd) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  const Example& e = normal();
  // Strike, dip, dip quadrant, pitch, pitch end, striation azimuth, sense.
  auto record = [](const char* DIR, const char* PEND, const char* QP, const char* PITCH,
                   const char* QPI, const char* AZ, const char* SENS, int NUM) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "  %3s    %2s     %1s   %2s   %1s  %3s   %1s%37s%3d XX", DIR,
                  PEND, QP, PITCH, QPI, AZ, SENS, "", NUM);
    return std::string(buf);
  };
  auto plus = [&](std::vector<std::string> odd) {
    odd.insert(odd.end(), e.records.begin(), e.records.end());
    return dataFile(e.title, odd);
  };
  checkAll({
      {"dip of 95", P, plus({record("10", "95", "E", "30", "N", "", "N", 31)}), 0, WARNINGS_ONLY,
       Report::Complete, "", ANSWERS, "", ANY_LINES},
      {"angles beyond their ranges", P,
       plus({record("400", "95", "E", "99", "N", "", "N", 31),
             record("-90", "-5", "W", "-9", "S", "", "I", 32),
             record("10", "-9", "X", "-9", "Q", "-99", "Z", 33),
             record("10", "95", "E", "", "N", "999", "D", 34)}),
       0, WARNINGS_ONLY, Report::Complete, "", ANSWERS, "", ANY_LINES},
      // First datum: striation along the dip, sense of strike slip.
      {"striation azimuth along the dip, first datum", P,
       plus({record("0", "30", "E", "", "N", "90", "S", 31)}), 0, WARNINGS_ONLY, Report::Complete,
       "", ANSWERS, "", ANY_LINES},
      // A vertical plane whose striation azimuth lies along its strike.
      {"vertical plane, striation along the strike", P,
       plus({record("10", "90", "E", "", "N", "10", "D", 31),
             record("10", "90", "E", "", "N", "190", "S", 32)}),
       0, WARNINGS_ONLY, Report::Complete, "", ANSWERS, "", ANY_LINES},
  });
}

// ---------------------------------------------------------------------------
// Line ends, separators and titles

// CR-LF line ends (from another editor) and tabs between list-directed
// values read exactly like the plain file.
TEST(TextForms, CrLfAndTabsGiveTheSameReport) {
  const std::string P = "0 1\n12 14 999\n1 80 20 0 0\n";
  const std::string D = normalData();
  auto crlf = [](const std::string& text) {
    std::string out;
    for (char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
  };
  const RunResult plain = run({"plain", P, D, 0, "", Report::Complete});
  ASSERT_EQ(plain.status, 0) << plain.errors;
  const Case variants[] = {
      {"CR-LF line ends", crlf(P), crlf(D), 0, "", Report::Complete},
      {"tabs between values", "0\t1\n12 14 999\n1\t80,\t20 \t0\t0\n", D, 0, "",
       Report::Complete},
  };
  for (const Case& c : variants) {
    const RunResult r = run(c);
    check(c, r);
    EXPECT_EQ(r.report, plain.report) << c.name;
  }
}

// A title in UTF-8: its bytes are echoed as they are, but never cut inside
// a character: the 80th byte falls inside the dash, which is left out (two
// blanks in its place), and the box's 59th inside an e-acute, which goes
// whole to the box's second line.
TEST(TextForms, NonAsciiTitle) {
  const std::string TITLE = "FAILLES DE L'\xC3\x89" "CHANTILLON \xE2\x80\x94 \xC3\x82\xC3\x87\xC3\x9C " +
                            std::string(21, '-') + "\xC3\xA9" + std::string(18, '.') +
                            "\xE2\x80\x94 FIN";
  ASSERT_EQ(TITLE.substr(58, 2), "\xC3\xA9");
  ASSERT_EQ(TITLE.substr(78, 3), "\xE2\x80\x94");
  const std::string KEPT = TITLE.substr(0, 78);
  const Case c{"non-ASCII title", "1 1\n" + RUN_CONTROL, dataFile(TITLE, normal().records), 0,
               "", Report::Complete};
  const RunResult r = run(c);
  check(c, r);
  EXPECT_EQ(r.report.substr(0, echoHead(KEPT).size()), echoHead(KEPT));
  EXPECT_NE(r.report.find(boxHead(KEPT, 58)), std::string::npos);
}

// An ASCII title longer than 80 characters is cut at the 80th, as ever.
TEST(TextForms, LongAsciiTitle) {
  const std::string TITLE = std::string(79, 'T') + "XYZ";
  const Case c{"long ASCII title", "1 1\n" + RUN_CONTROL, dataFile(TITLE, normal().records), 0,
               "", Report::Complete};
  const RunResult r = run(c);
  check(c, r);
  EXPECT_EQ(r.report.substr(0, echoHead(TITLE).size()), echoHead(TITLE.substr(0, 80)));
  EXPECT_NE(r.report.find(boxHead(TITLE)), std::string::npos);
}

// ---------------------------------------------------------------------------
// The file dialogue and the console

// A file that cannot be opened gets the warning box and the dialogue again,
// and the reason on standard error. The report may not be one of the run's
// own input files, nor its standard output or error, nor anything but a
// regular file or /dev/null.
TEST(Dialogue, RefusedNamesAreAskedAgain) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  const std::string D = normalData();
  auto retried = [&](const std::string& name, const std::string& answers,
                     const std::string& shown, const std::string& why) {
    return Case{name, P, D, 0, "^quenor: cannot " + why + "\n$", Report::Complete, "", answers,
                "COULD NOT OPEN FILE " + shown + " *\n ===> RETRYING\n"};
  };
  std::vector<Case> cases = {
      retried("missing parameters file", "\nnope.par\n\nrun.par\nrun.dat\nreport.txt\n",
              "nope\\.par", "open nope\\.par: No such file or directory"),
      retried("missing data file", "\nrun.par\nnope.dat\n\nrun.dat\nreport.txt\n", "nope\\.dat",
              "open nope\\.dat: No such file or directory"),
      retried("a directory as data file", "\nrun.par\n.\n\nrun.dat\nreport.txt\n", "\\.",
              "open \\.: Is a directory"),
      retried("a directory as report", "\nrun.par\nrun.dat\n.\n\nreport.txt\n", "\\.",
              "write \\.: Is a directory"),
      retried("output named as the data file", "\nrun.par\nrun.dat\nrun.dat\n\nreport.txt\n",
              "run\\.dat", "write run\\.dat: it is the data file"),
      retried("output naming the data file another way",
              "\nrun.par\nrun.dat\n./run.dat\n\nreport.txt\n", "\\./run\\.dat",
              "write \\./run\\.dat: it is the data file"),
      retried("output named as the parameters file", "\nrun.par\nrun.dat\nrun.par\n\nreport.txt\n",
              "run\\.par", "write run\\.par: it is the parameters file"),
      retried("output on the run's standard output", "\nrun.par\nrun.dat\n/dev/stdout\n\nreport.txt\n",
              "/dev/stdout", "write /dev/stdout: it is the standard output of this run"),
      retried("output on the run's standard error", "\nrun.par\nrun.dat\n/dev/stderr\n\nreport.txt\n",
              "/dev/stderr", "write /dev/stderr: it is the standard error of this run"),
      retried("output on a named pipe", "\nrun.par\nrun.dat\npipe\n\nreport.txt\n", "pipe",
              "write pipe: it is a FIFO, not a regular file"),
      retried("output on a device", "\nrun.par\nrun.dat\n/dev/zero\n\nreport.txt\n", "/dev/zero",
              "write /dev/zero: it is a device, not a regular file"),
  };
  for (const Case& c : cases) {
    RunSetup s;
    s.files = {{"run.par", c.par}, {"run.dat", c.dat}, {"report.txt", PREVIOUS}};
    s.fifos = {"pipe"};
    s.answers = c.answers;
    check(c, testrun::runQuenor(s));
  }
}

// /dev/null takes the report directly: the run is whole, nothing is written.
TEST(Dialogue, ReportOnDevNull) {
  const Case c{"report on /dev/null", "1 1\n" + RUN_CONTROL, normalData(), 0, "",
               Report::Absent, "", "\nrun.par\nrun.dat\n/dev/null\n",
               "EXECUTION TERMINATED NORMALLY"};
  check(c, run(c));
}

TEST(Dialogue, UnreadableFileIsAskedAgain) {
  if (geteuid() == 0) GTEST_SKIP() << "access bits do not stop the superuser from reading";
  RunSetup s;
  s.files = {{"run.par", "1 1\n" + RUN_CONTROL}, {"run.dat", normalData()},
             {"locked.dat", normalData()}};
  s.modes = {{"locked.dat", 0}};
  s.answers = "\nrun.par\nlocked.dat\n\nrun.dat\nreport.txt\n";
  const RunResult r = testrun::runQuenor(s);
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.console.find("COULD NOT OPEN FILE locked.dat"), std::string::npos);
  EXPECT_EQ(r.errors, "quenor: cannot open locked.dat: Permission denied\n");
  EXPECT_TRUE(r.report.ends_with(FIN_LINE));
}

// Names are used whole, whatever their length, or refused with the reason:
// never cut. Cut at 255 characters, the first name below would be
// "././.../victim.txt" and the second "./.../run.dat".
TEST(Dialogue, LongNamesAreUsedWholeOrRefused) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  std::string dots;
  for (int k = 0; k < 122; ++k) dots += "./";
  const std::string REPORT = dots + "/victim.txt_report_of_site_B.txt";
  ASSERT_EQ((dots + "/victim.txt").size(), 255u);
  std::string dots124;
  for (int k = 0; k < 124; ++k) dots124 += "./";
  ASSERT_EQ((dots124 + "run.dat").size(), 255u);
  const std::string SITE_B = dataFile("SITE B", normal().records);

  Case longReport{"a report name of 288 characters", P, normalData(), 0, "", Report::Complete,
                  "", "\nrun.par\nrun.dat\n" + REPORT + "\n"};
  longReport.extra = {{"victim.txt", "PRECIOUS\n"}};
  longReport.reportName = "victim.txt_report_of_site_B.txt";
  check(longReport, run(longReport));

  Case longData{"a data name of 257 characters", P, normalData(), 0, "", Report::Complete, "",
                "\nrun.par\n" + dots124 + "run.dat_B\nreport.txt\n"};
  longData.extra = {{"run.dat_B", SITE_B}};
  const RunResult r = run(longData);
  check(longData, r);
  EXPECT_EQ(r.report.substr(0, echoHead("SITE B").size()), echoHead("SITE B"));

  // Longer than any path the system takes: refused, the error box of an
  // unreadable answer, and the name asked again.
  Case tooLong{"an answer of 5000 characters", P, normalData(), 0,
               "^quenor: the answer for the DATA file name has 5000 characters, more than the "
               "4096 a file name may hold: refused\n$",
               Report::Complete, "", "\nrun.par\n" + std::string(5000, 'x') + "\n\nrun.dat\nreport.txt\n",
               "could not read DATA file name\n ==> RETRYING\n"};
  check(tooLong, run(tooLong));
}

// Standard input closed at each prompt ends the run with a message, never a
// prompt asked again without end.
TEST(Dialogue, ConsoleInputClosedAtEachPrompt) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  const std::string D = normalData();
  auto closed = [&](const std::string& name, const std::string& answers,
                    const std::string& errors, int errorLines = 1) {
    return Case{name, P, D, 1, errors, Report::Absent, "", answers, "", errorLines};
  };
  const std::string ASKING = R"(^inchardef: end of console input while asking for the )";
  checkAll({
      closed("at the banner", "", R"(^quenor: input error: end of file in standard input)"),
      closed("at the parameters file name", "\n", ASKING + "PARAMETERS file name"),
      closed("at the data file name", "\nrun.par\n", ASKING + "DATA file name"),
      closed("at the output file name", "\nrun.par\nrun.dat\n", ASKING + "OUTPUT file name"),
      closed("in the pause of a warning box", "\nnope.par\n",
             "^quenor: cannot open nope\\.par: No such file or directory\n" + ASKING.substr(1) +
                 "PARAMETERS file name", 2),
      closed("after keeping the unset name", "\n\n",
             "^quenor: cannot open \\?: no name was given\n" + ASKING.substr(1) +
                 "PARAMETERS file name", 2),
  });
}


// ---------------------------------------------------------------------------
// Reports written whole or not at all, and the console

namespace reports {

const std::string BOX_END = "  " + std::string(77, '*') + "\n";

std::string example(const std::string& name) { return readExample(name); }

// The temporary report of a run in DIR, once it holds the whole box of the
// chosen parameters (the first stage then runs without writing).
bool boxWritten(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(".quenor-", 0) != 0) continue;
    std::ifstream f(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    if (text.str().find(BOX_END) != std::string::npos) return true;
  }
  return false;
}

std::set<std::string> names(const RunResult& r) {
  std::set<std::string> out;
  for (const auto& [name, content] : r.outputs) out.insert(name);
  return out;
}

}  // namespace reports

// A disk that fills up (here a file-size limit, the write failing as on a
// full disk) ends the run with the reason: never a success with half a
// report. What was written is kept, the previous report left as it was.
TEST(ReportFiles, FullDiskEndsTheRun) {
  RunSetup s;
  s.files = {{"normal.par", reports::example("normal.par")},
             {"normal.dat", reports::example("normal.dat")},
             {"lim.txt", PREVIOUS}};
  s.answers = "\nnormal.par\nnormal.dat\nlim.txt\n";
  s.fileSizeLimit = 16384;
  const RunResult r = testrun::runQuenor(s);
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.errors,
            "quenor: cannot write lim.txt: File too large (what was written is kept in "
            "lim.txt.failed)\n");
  EXPECT_EQ(r.console.find("EXECUTION TERMINATED NORMALLY"), std::string::npos);
  EXPECT_EQ(r.outputs.at("lim.txt"), PREVIOUS);
  const std::string& kept = r.outputs.at("lim.txt.failed");
  EXPECT_EQ(kept.size(), 16384u);
  // What was kept is the head of the whole report.
  RunSetup whole = s;
  whole.fileSizeLimit = 0;
  const RunResult w = testrun::runQuenor(whole);
  ASSERT_EQ(w.status, 0) << w.errors;
  EXPECT_GT(w.outputs.at("lim.txt").size(), 16384u);
  EXPECT_EQ(w.outputs.at("lim.txt").substr(0, kept.size()), kept);
  EXPECT_EQ(reports::names(r),
            (std::set<std::string>{"normal.par", "normal.dat", "lim.txt", "lim.txt.failed"}));
}

// An interrupt or a hang-up in the middle of a long run (NTIR = 2147483647) ends it at
// once: what was written is kept as REPORT.failed and named, the previous
// report left as it was, exit status 128 + the signal. The dialogue and the
// command line alike.
TEST(ReportFiles, InterruptKeepsWhatWasWritten) {
  const std::string PAR = "1 1\n1 80 2147483647 0 0\n";
  struct Interrupt {
    int signal;
    const char* name;
    std::vector<std::string> args;
  };
  const Interrupt cases[] = {
      {SIGINT, "SIGINT", {}},
      {SIGTERM, "SIGTERM", {"run", "run.par", "run.dat", "-o", "report.txt", "-q"}},
      {SIGHUP, "SIGHUP", {"run", "run.par", "run.dat", "-o", "report.txt", "-q"}},  // the terminal closed
  };
  for (const Interrupt& c : cases) {
    SCOPED_TRACE(c.name);
    RunSetup s;
    s.files = {{"run.par", PAR}, {"run.dat", normalData()}, {"report.txt", PREVIOUS}};
    s.answers = ANSWERS;
    s.args = c.args;
    s.signal = c.signal;
    s.ready = reports::boxWritten;
    const RunResult r = testrun::runQuenor(s);
    ASSERT_FALSE(r.timedOut) << "the run was not interrupted";
    ASSERT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 128 + c.signal);
    EXPECT_EQ(r.errors, "quenor: interrupted by " + std::string(c.name) +
                            ": what was written is kept in report.txt.failed\n");
    EXPECT_EQ(r.outputs.at("report.txt"), PREVIOUS);
    ASSERT_TRUE(r.hasFailedReport);
    const std::string head = echoHead(normal().title);
    EXPECT_EQ(r.failedReport.substr(0, head.size()), head);
    const std::size_t box = r.failedReport.find(reports::BOX_END);
    ASSERT_NE(box, std::string::npos);
    // Whole records only: at most the empty record of the first draw follows.
    const std::string tail = r.failedReport.substr(box + reports::BOX_END.size());
    EXPECT_TRUE(tail == "" || tail == " \n" || tail == "\n") << tail;
    EXPECT_EQ(reports::names(r),
              (std::set<std::string>{"run.par", "run.dat", "report.txt", "report.txt.failed"}));
  }
}

// Two runs writing one report name at the same time: the name ends up with
// one whole report, never a splice of the two, and no temporary file stays.
TEST(ReportFiles, ConcurrentWritersNeverSplice) {
  // Long enough (2000 draws) for the two runs to overlap.
  const std::string PAR = "1 1\n1 80 2000 0 0\n";
  const std::string SITE_A = normalData();
  const std::string SITE_B = reports::example("strikeslip.dat");
  const std::map<std::string, std::string> files = {
      {"run.par", PAR}, {"a.dat", SITE_A}, {"b.dat", SITE_B}};
  RunSetup a;
  a.files = files;
  a.answers = "\nrun.par\na.dat\nreport.txt\n";
  RunSetup b;
  b.files = files;
  b.args = {"run", "run.par", "b.dat", "-o", "report.txt", "-q"};
  const RunResult aloneA = testrun::runQuenor(a);
  const RunResult aloneB = testrun::runQuenor(b);
  ASSERT_EQ(aloneA.status, 0) << aloneA.errors;
  ASSERT_EQ(aloneB.status, 0) << aloneB.errors;
  ASSERT_NE(aloneA.report, aloneB.report);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::vector<RunResult> both = testrun::runTogether({a, b});
    for (const RunResult& r : both) {
      ASSERT_FALSE(r.timedOut);
      EXPECT_EQ(r.status, 0) << r.errors;
    }
    const std::string& report = both[0].report;
    EXPECT_TRUE(report == aloneA.report || report == aloneB.report)
        << "the report is not one run's whole report (" << report.size() << " bytes)";
    EXPECT_EQ(reports::names(both[0]),
              (std::set<std::string>{"run.par", "a.dat", "b.dat", "report.txt"}));
  }
}

// A console that cannot be written (its reader gone, a full device) is a
// warning, once; the run goes on and its report is whole.
TEST(ReportFiles, FailedConsoleIsAWarning) {
  struct Sink {
    RunSetup::Console to;
    const char* reason;
  };
  for (const Sink& sink : {Sink{RunSetup::Console::ClosedPipe, "Broken pipe"},
                           Sink{RunSetup::Console::Full, "No space left on device"}}) {
    SCOPED_TRACE(sink.reason);
    RunSetup s;
    s.files = {{"run.par", "1 1\n" + RUN_CONTROL}, {"run.dat", normalData()}};
    s.answers = ANSWERS;
    s.consoleTo = sink.to;
    const RunResult r = testrun::runQuenor(s);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.signal, 0) << "ended by a signal";
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "quenor: warning: cannot write the console (standard output): " +
                            std::string(sink.reason) + "; the run goes on\n");
    EXPECT_TRUE(endsWithFin(r.report));
  }
}

}  // namespace

// Bad inputs run through the whole program as a user meets them: wrong or
// malformed files, values out of range, odd line ends and an exhausted
// console. Every run must end by itself, without a signal, with the exit
// status and error message that say what is wrong (file and line), a report
// that holds exactly what was written before the error, no NaN, and input
// files left as they were.
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quenor_process.hpp"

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

// The chosen-parameters box up to the run-control values.
std::string boxHead(const std::string& title) {
  const std::string t = padded(title, 80);
  return "\n\n *******************     PARAMETRES CHOISIS     ********************************\n" +
         boxLine("") + boxLine("  " + t.substr(0, 59)) + boxLine("  " + t.substr(59)) +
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

enum class Report {
  Absent,    // never opened
  Exact,     // holds exactly the expected text
  Complete,  // a whole run: ends with the FIN line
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
};

RunResult run(const Case& c) {
  RunSetup s;
  s.files = {{"run.par", c.par}, {"run.dat", c.dat}};
  s.answers = c.answers;
  return testrun::runQuenor(s);
}

// A printed NaN or infinity (an "INF" field, not the word INFERIEURE).
bool hasNonNumber(const std::string& report) {
  static const std::regex NON_NUMBER("NaN|(^|[ -])INF( |$)", std::regex::multiline);
  return std::regex_search(report, NON_NUMBER);
}

// The error output without the warnings on the data ("quenor: run.dat:N: ..."),
// which come first and are tested with the data checks.
std::string withoutDataWarnings(const std::string& errors) {
  static const std::regex WARNING("^quenor: run\\.dat:[0-9]+: .*\n");
  std::string rest;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) {
    if (!std::regex_match(line + "\n", WARNING)) rest += line + "\n";
  }
  return rest;
}

void check(const Case& c, const RunResult& r) {
  SCOPED_TRACE(c.name);
  ASSERT_FALSE(r.timedOut) << "the run hangs";
  ASSERT_EQ(r.signal, 0) << "the run ends on a signal\n" << r.errors;
  EXPECT_EQ(r.status, c.status) << r.errors;
  const std::string errors = withoutDataWarnings(r.errors);
  if (c.errors.empty()) {
    EXPECT_EQ(errors, "");
  } else {
    EXPECT_TRUE(std::regex_search(errors, std::regex(c.errors)))
        << "error output: " << r.errors << "expected: " << c.errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << r.errors;
  }
  if (!c.console.empty()) {
    EXPECT_TRUE(std::regex_search(r.console, std::regex(c.console))) << c.console;
  }
  switch (c.kind) {
    case Report::Absent:
      EXPECT_FALSE(r.hasReport);
      break;
    case Report::Exact:
      ASSERT_TRUE(r.hasReport);
      EXPECT_EQ(r.report, c.report);
      break;
    case Report::Complete:
      ASSERT_TRUE(r.hasReport);
      ASSERT_GE(r.report.size(), FIN_LINE.size());
      EXPECT_EQ(r.report.substr(r.report.size() - FIN_LINE.size()), FIN_LINE);
      break;
  }
  EXPECT_FALSE(hasNonNumber(r.report));
  EXPECT_EQ(r.files.at("run.par"), c.par) << "the parameters file was changed";
  EXPECT_EQ(r.files.at("run.dat"), c.dat) << "the data file was changed";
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

  std::vector<std::string> over300 = lines(readExample("capacity.dat"));
  over300.insert(over300.end() - 1, over300[1]);
  std::string over300Text;
  for (const std::string& l : over300) over300Text += l + "\n";

  checkAll({
      {"empty data file", P, "", 1,
       R"(^quenor: input error: end of file in run\.dat after line 0: expected a record)",
       Report::Exact, ""},
      {"title only", P, "SITE\n", 1, R"(end of file in run\.dat after line 1: expected a record)",
       Report::Exact, echoHead("SITE")},
      {"no end record", P, dataFile(e.title, first2, ""), 1,
       R"(end of file in run\.dat after line 3: expected a record)", Report::Exact,
       HEAD + ECHO_1_2},
      {"title and end record only", P, "SITE\n  999\n", 1,
       R"(run control in run\.par, line 2, rejected: NDATA = 0)", Report::Exact,
       echoHead("SITE") + boxHead("SITE")},
      spoilt("the strike", 3, 5, "3x5"),
      spoilt("the dip", 10, 11, "4x"),
      spoilt("the pitch", 21, 22, " x"),
      spoilt("the striation azimuth", 29, 31, "2x5"),
      spoilt("the datum number", 70, 72, " x3"),
      {"letter in the end record", P, dataFile(e.title, first2, "  999    4x"), 1,
       R"(run\.dat, line 4: expected an integer \(I2\) in columns 10-11, found "4x")",
       Report::Exact, HEAD + ECHO_1_2},
      {"301 data", "1 0\n" + RUN_CONTROL, over300Text, 1,
       R"(run\.dat, line 302: .*kept datum 301, beyond the limit of 300 kept data)",
       Report::Exact, ""},
  });
}

// Angles outside their ranges are converted as they stand, and the
// degenerate planes of the azimuth form give finite vectors: the run ends
// normally without a NaN.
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
      {"dip of 95", P, plus({record("10", "95", "E", "30", "N", "", "N", 31)}), 0, "",
       Report::Complete},
      {"angles beyond their ranges", P,
       plus({record("400", "95", "E", "99", "N", "", "N", 31),
             record("-90", "-5", "W", "-9", "S", "", "I", 32),
             record("10", "-9", "X", "-9", "Q", "-99", "Z", 33),
             record("10", "95", "E", "", "N", "999", "D", 34)}),
       0, "", Report::Complete},
      // First datum: striation along the dip, sense of strike slip.
      {"striation azimuth along the dip, first datum", P,
       plus({record("0", "30", "E", "", "N", "90", "S", 31)}), 0, "", Report::Complete},
      // A vertical plane whose striation azimuth lies along its strike.
      {"vertical plane, striation along the strike", P,
       plus({record("10", "90", "E", "", "N", "10", "D", 31),
             record("10", "90", "E", "", "N", "190", "S", 32)}),
       0, "", Report::Complete},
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

// A title in UTF-8 longer than the box: its bytes are echoed as they are and
// cut at byte 59 in the box, even inside a character.
TEST(TextForms, NonAsciiTitle) {
  const std::string TITLE = "FAILLES DE L'\xC3\x89" "CHANTILLON \xE2\x80\x94 \xC3\x82\xC3\x87\xC3\x9C "
                            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  ASSERT_GT(TITLE.size(), 59u);
  const Case c{"non-ASCII title", "1 1\n" + RUN_CONTROL, dataFile(TITLE, normal().records), 0,
               "", Report::Complete};
  const RunResult r = run(c);
  check(c, r);
  EXPECT_EQ(r.report.substr(0, echoHead(TITLE).size()), echoHead(TITLE));
  EXPECT_NE(r.report.find(boxHead(TITLE)), std::string::npos);
}

// ---------------------------------------------------------------------------
// The file dialogue and the console

// A file that cannot be opened gets the warning box and the dialogue again;
// the report may not be one of the run's own input files.
TEST(Dialogue, RefusedNamesAreAskedAgain) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  const std::string D = normalData();
  auto retried = [&](const std::string& name, const std::string& answers,
                     const std::string& shown) {
    return Case{name, P, D, 0, "", Report::Complete, "", answers,
                "COULD NOT OPEN FILE " + shown + " *\n ===> RETRYING\n"};
  };
  checkAll({
      retried("missing parameters file", "\nnope.par\n\nrun.par\nrun.dat\nreport.txt\n",
              "nope\\.par"),
      retried("missing data file", "\nrun.par\nnope.dat\n\nrun.dat\nreport.txt\n", "nope\\.dat"),
      retried("a directory as data file", "\nrun.par\n.\n\nrun.dat\nreport.txt\n", "\\."),
      retried("output named as the data file", "\nrun.par\nrun.dat\nrun.dat\n\nreport.txt\n",
              "run\\.dat"),
      retried("output naming the data file another way",
              "\nrun.par\nrun.dat\n./run.dat\n\nreport.txt\n", "\\./run\\.dat"),
      retried("output named as the parameters file", "\nrun.par\nrun.dat\nrun.par\n\nreport.txt\n",
              "run\\.par"),
  });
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
  EXPECT_TRUE(r.report.ends_with(FIN_LINE));
}

// Standard input closed at each prompt ends the run with a message, never a
// prompt asked again without end.
TEST(Dialogue, ConsoleInputClosedAtEachPrompt) {
  const std::string P = "1 1\n" + RUN_CONTROL;
  const std::string D = normalData();
  auto closed = [&](const std::string& name, const std::string& answers,
                    const std::string& errors) {
    return Case{name, P, D, 1, errors, Report::Absent, "", answers};
  };
  const std::string ASKING = R"(^inchardef: end of console input while asking for the )";
  checkAll({
      closed("at the banner", "", R"(^quenor: input error: end of file in standard input)"),
      closed("at the parameters file name", "\n", ASKING + "PARAMETERS file name"),
      closed("at the data file name", "\nrun.par\n", ASKING + "DATA file name"),
      closed("at the output file name", "\nrun.par\nrun.dat\n", ASKING + "OUTPUT file name"),
      closed("in the pause of a warning box", "\nnope.par\n", ASKING + "PARAMETERS file name"),
      closed("after keeping the unset name", "\n\n", ASKING + "PARAMETERS file name"),
  });
}

}  // namespace

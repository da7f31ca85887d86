// Warnings on the data file: one case per warning and its absence, the rules
// the messages state checked against the program's own conversion, the
// columns checked against the reader, and the bundled examples.
#include "data/data_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_record.hpp"
#include "data/datum_vectors.hpp"
#include "context/run_context.hpp"
#include "text_match.hpp"

using namespace data;

namespace {

// A data record with every field in its columns; AZST < 0 leaves the
// azimuth blank, NUM < 0 the number.
std::string rec(int DIR, int PEND, char QPEND, int PITCH, char QPITCH, int AZST, char SENS, int NUM = 1) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "  %3d    %2d     %c   %2d   %c  ", DIR, PEND, QPEND, PITCH, QPITCH);
  std::string line(buf);
  if (AZST >= 0) {
    std::snprintf(buf, sizeof buf, "%3d", AZST);
    line += buf;
  } else {
    line += "   ";
  }
  line += "   ";
  line += SENS;
  line.resize(69, ' ');
  if (NUM >= 0) {
    std::snprintf(buf, sizeof buf, "%3d", NUM);
    line += buf;
  } else {
    line += "   ";
  }
  return line + " T1";
}

// An azimuth record and a pitch record that warrant no warning.
const std::string AZIMUTH_REC = rec(315, 43, 'S', 0, ' ', 215, 'N');
const std::string PITCH_REC = rec(254, 40, 'N', 78, 'W', -1, 'N');

// The record with the text at 1-based column col put in place of what is there.
std::string put(std::string line, int col, const std::string& text) {
  if (line.size() < static_cast<std::size_t>(col - 1) + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return line;
}

std::string file(const std::vector<std::string>& records) {
  std::string text = "SITE D'ESSAI\n";
  for (const std::string& r : records) text += r + "\n";
  return text + "  999\n";
}

std::string listed(const std::vector<RunWarning>& w) {
  std::string s;
  for (const RunWarning& x : w) s += x.file + ":" + std::to_string(x.line) + ": " + x.message + "\n";
  return s;
}

struct Case {
  const char* what;
  std::string record;
  const char* expected;  // the message, or "" for none
};

// Each record alone in a file (line 2): one warning with this message, or none.
const std::vector<Case> CASES = {
    {"clean azimuth record", AZIMUTH_REC, ""},
    {"clean pitch record", PITCH_REC, ""},
    {"lower-case letters read as upper case", rec(254, 40, 'n', 78, 'w', -1, 'i'), ""},
    {"pitch and its quadrant unused on an azimuth record", rec(315, 43, 'S', 95, 'X', 215, 'N'), ""},

    {"unknown dip quadrant, strike 0-90", rec(30, 40, 'X', 20, 'N', -1, 'N'),
     "dip quadrant 'X' is not N, S, E or W: the program takes the plane to dip toward 300 (as for N or W)"},
    {"blank dip quadrant, strike 90-180", rec(120, 40, ' ', 20, 'E', -1, 'N'),
     "dip quadrant is blank: the program takes the plane to dip toward 030 (as for N or E)"},
    {"dip quadrant one column late", put(rec(120, 40, ' ', 20, 'E', -1, 'N'), 18, "S"),
     "dip quadrant is blank: the program takes the plane to dip toward 030 (as for N or E); "
     "the 'S' in column 18 is not read, one column late"},
    {"dip quadrant unused on a vertical plane of a pitch record", rec(30, 90, 'X', 20, 'N', -1, 'N'), ""},
    {"dip quadrant used on a vertical plane of an azimuth record", rec(30, 90, 'X', 0, ' ', 120, 'N'),
     "dip quadrant 'X' is not N, S, E or W: the program takes the plane to dip toward 300 (as for N or W)"},

    {"unknown pitch quadrant, strike 0-90", rec(30, 40, 'E', 20, 'X', -1, 'N'),
     "pitch quadrant 'X' is not N, S, E or W: the program measures the pitch from the strike end 210 "
     "(as for S or W)"},
    {"blank pitch quadrant, strike 90-180", rec(300, 40, 'N', 20, ' ', -1, 'N'),
     "pitch quadrant is blank: the program measures the pitch from the strike end 300 (as for N or W)"},
    {"pitch quadrant unused at a pitch of 90", rec(30, 40, 'E', 90, ' ', -1, 'N'), ""},

    {"unknown sense", rec(30, 40, 'E', 20, 'N', -1, 'X'),
     "sense 'X' is not N, I, D or S: the program takes the slip as normal (as for N)"},
    {"blank sense, letter one column early", put(rec(30, 40, 'E', 20, 'N', -1, ' '), 34, "d"),
     "sense is blank: the program takes the slip as normal (as for N); the 'd' in column 34 is not read, "
     "one column early"},

    {"azimuth written as 000", rec(30, 40, 'E', 20, 'N', -1, 'N').replace(28, 3, "000"),
     "striation azimuth written as '000' reads as 0, which means no azimuth: the program takes the "
     "striation from the pitch columns instead; write 360 for a north-trending striation"},
    {"azimuth written as 0", rec(30, 40, 'E', 20, 'N', -1, 'N').replace(28, 3, "  0"),
     "striation azimuth written as '0' reads as 0, which means no azimuth: the program takes the "
     "striation from the pitch columns instead; write 360 for a north-trending striation"},
    {"azimuth 360", rec(30, 40, 'E', 0, ' ', 360, 'N'), ""},

    {"strike 360", rec(360, 40, 'E', 20, 'N', -1, 'N'), ""},
    {"strike above 360", rec(370, 40, 'E', 20, 'N', -1, 'N'),
     "strike 370 is outside 0 to 360: the program takes it as 010"},
    {"negative strike", rec(-10, 40, 'E', 20, 'N', -1, 'N'),
     "strike -10 is outside 0 to 360: the program reads its quadrant letters by the rule for a strike of 0 "
     "to 90, which may set the plane or the pitch on the other side; write 350"},
    {"dip 0", rec(30, 0, 'E', 20, 'N', -1, 'N'), ""},
    {"dip above 90", rec(30, 95, 'E', 20, 'N', -1, 'N'),
     "dip 95 is outside 0 to 90: the program computes with 95 as written, a plane turned past the vertical"},
    {"negative dip", rec(30, -5, 'E', 20, 'N', -1, 'N'),
     "dip -5 is outside 0 to 90: the program computes with -5 as written, a plane dipping away from its dip "
     "quadrant"},
    {"pitch above 90", rec(30, 40, 'E', 95, 'N', -1, 'N'),
     "pitch 95 is outside 0 to 90: the program computes with 95 as written, a striation measured past the "
     "dip line"},
    {"negative pitch", rec(30, 40, 'E', -5, 'N', -1, 'N'),
     "pitch -5 is outside 0 to 90: the program computes with -5 as written, a striation pointing up the plane"},
    {"azimuth above 360", rec(30, 40, 'E', 0, ' ', 370, 'N'),
     "striation azimuth 370 is outside 0 to 360: the program takes it as 010"},
    {"negative azimuth", rec(30, 40, 'E', 0, ' ', -10, 'N').replace(28, 3, "-10"),
     "striation azimuth -10 is outside 0 to 360: the program takes it as 350"},

    {"dip quadrant N along a strike of 0", rec(0, 40, 'N', 20, 'N', -1, 'N'),
     "dip quadrant 'N' lies along the strike line 000-180, too near to tell the two dip directions apart: "
     "the program takes the plane to dip toward 270; write E or W"},
    {"dip quadrant S near a strike of 175", rec(175, 40, 'S', 20, 'S', -1, 'N'),
     "dip quadrant 'S' is 5 degrees from the strike line 175-355, too near to tell the two dip directions "
     "apart: the program takes the plane to dip toward 265; write E or W"},
    {"dip quadrant E along a strike of 90", rec(90, 40, 'E', 20, 'E', -1, 'N'),
     "dip quadrant 'E' lies along the strike line 090-270, too near to tell the two dip directions apart: "
     "the program takes the plane to dip toward 180; write N or S"},
    {"dip quadrant E 10 degrees from a strike of 100", rec(100, 40, 'E', 20, 'E', -1, 'N'),
     "dip quadrant 'E' is 10 degrees from the strike line 100-280, too near to tell the two dip directions "
     "apart: the program takes the plane to dip toward 010; write N or S"},
    {"dip quadrant E for a strike of 105 (dip direction 015)", rec(105, 40, 'E', 20, 'S', -1, 'N'), ""},
    {"pitch quadrant E across a strike of 0", rec(0, 40, 'E', 20, 'E', -1, 'N'),
     "pitch quadrant 'E' lies square to the strike line 000-180, too near to tell the two ends of the "
     "strike apart: the program measures the pitch from the strike end 000; write N or S"},
    {"pitch quadrant S near square to a strike of 95", rec(95, 40, 'N', 20, 'S', -1, 'N'),
     "pitch quadrant 'S' is 5 degrees from square to the strike line 095-275, too near to tell the two ends "
     "of the strike apart: the program measures the pitch from the strike end 095; write E or W"},
    {"pitch quadrant N for a strike of 11", rec(11, 90, 'W', 7, 'N', -1, 'D'), ""},

    {"blank datum number", rec(30, 40, 'E', 20, 'N', -1, 'N', -1),
     "datum number is blank (columns 70-72): the program numbers the datum 0, and a selection list cannot "
     "name it apart"},
    {"strike one column early", put(PITCH_REC, 2, "254 "),
     "'2' in column 2, just left of the strike's columns 3-5, is not read: the program reads the strike from "
     "columns 3-5 alone, as 54; the field starts one column early"},
    {"dip one column early", put(PITCH_REC, 9, "40  "),
     "'4' in column 9, just left of the dip's columns 10-11, is not read: the program reads the dip from "
     "columns 10-11 alone, as 0; the field starts one column early"},
    {"dip sign one column early", put(PITCH_REC, 9, "-40"),
     "'-' in column 9, just left of the dip's columns 10-11, is not read: the program reads the dip from "
     "columns 10-11 alone, as 40; the field starts one column early"},
    {"dip one column late", put(PITCH_REC, 10, " 40"),
     "'0' in column 12, just right of the dip's columns 10-11, is not read: the program reads the dip from "
     "columns 10-11 alone, as 4; the field ends one column late"},
    {"pitch one column late", put(PITCH_REC, 21, " 78"),
     "'8' in column 23, just right of the pitch's columns 21-22, is not read: the program reads the pitch "
     "from columns 21-22 alone, as 7; the field ends one column late"},
    {"azimuth one column early", put(AZIMUTH_REC, 28, "215 "),
     "'2' in column 28, just left of the striation azimuth's columns 29-31, is not read: the program reads "
     "the striation azimuth from columns 29-31 alone, as 15; the field starts one column early"},
    {"datum number one column late", put(AZIMUTH_REC, 70, "  12"),
     "'2' in column 73, just right of the datum number's columns 70-72, is not read: the program reads the "
     "datum number from columns 70-72 alone, as 1; the field ends one column late"},

    {"blank line", "",
     "the line is blank: the program reads it as a datum with every number 0 and every letter blank"},
};

TEST(DataChecks, EachWarningOnOneRecord) {
  for (const Case& c : CASES) {
    const std::vector<RunWarning> w = checkDataFile(file({c.record}), "site.dat");
    const std::string expected = *c.expected == '\0' ? "" : std::string("site.dat:2: ") + c.expected + "\n";
    EXPECT_EQ(listed(w), expected) << c.what << "\n" << c.record;
  }
}

// Several warnings on one line come in column order; lines are counted from
// the title; a number is repeated against its first line only.
TEST(DataChecks, LinesNumbersAndOrder) {
  const std::string text = file({AZIMUTH_REC, rec(30, 95, 'X', 20, 'N', -1, 'Q', 7),
                                 rec(31, 40, 'E', 20, 'N', -1, 'N', 7), rec(32, 40, 'E', 20, 'N', -1, 'N', 7)});
  EXPECT_EQ(listed(checkDataFile(text, "b.dat")),
            "b.dat:3: dip 95 is outside 0 to 90: the program computes with 95 as written, a plane turned past "
            "the vertical\n"
            "b.dat:3: dip quadrant 'X' is not N, S, E or W: the program takes the plane to dip toward 300 (as "
            "for N or W)\n"
            "b.dat:3: sense 'Q' is not N, I, D or S: the program takes the slip as normal (as for N)\n"
            "b.dat:4: datum number 7 is also on line 3: a selection list keeps or leaves out both, and the "
            "report cannot tell them apart\n"
            "b.dat:5: datum number 7 is also on line 3: a selection list keeps or leaves out both, and the "
            "report cannot tell them apart\n");
}

// The checks stop where the reader stops: at the end record (what follows
// is only counted), and at a numeric field that is not a number (the
// reader's own message names it). Line ends written CR-LF read as LF; the
// title is never checked.
TEST(DataChecks, WhereTheChecksStop) {
  const std::string bad = rec(30, 40, 'X', 20, 'N', -1, 'N', 9);
  EXPECT_EQ(listed(checkDataFile(file({AZIMUTH_REC}) + bad + "\n", "a.dat")),
            "a.dat:3: strike 999 is above 400 and ends the data: the record after it is not read\n");
  EXPECT_EQ(listed(checkDataFile(file({put(PITCH_REC, 10, "4x"), bad}), "a.dat")), "");
  EXPECT_EQ(listed(checkDataFile("TITLE 12345 X\r\n" + AZIMUTH_REC + "\r\n" + PITCH_REC.substr(0, 35) +
                                     "\r\n  999\r\n",
                                 "a.dat")),
            "a.dat:3: datum number is blank (columns 70-72): the program numbers the datum 0, and a "
            "selection list cannot name it apart\n");
  EXPECT_TRUE(checkDataFile("", "a.dat").empty());
  EXPECT_TRUE(checkDataFile("TITLE ONLY", "a.dat").empty());
}

// A strike above 400 ends the data wherever it stands: what follows is not
// read, and the records among it are counted on the end record's line.
// Blank lines, notes, a second end record and a second site's title are not
// records.
TEST(DataChecks, RecordsAfterTheEndRecord) {
  const std::string END = rec(729, 40, 'E', 20, 'N', -1, 'N', 20);
  const std::string NOTE = std::string(40, ' ') + "measured by J. Doe, 2023";
  const struct {
    const char* what;
    std::vector<std::string> after;
    const char* expected;  // the warning on line 3, "" for none
  } cases[] = {
      {"nothing", {}, ""},
      {"blank lines and notes", {"", "   ", NOTE, "END OF SITE A"}, ""},
      {"one record", {PITCH_REC}, "the record after it is not read"},
      {"records among other lines, CR-LF",
       {AZIMUTH_REC + "\r", "\r", PITCH_REC, "SITE B, QUARRY", "  999", rec(12, 80, 'w', 5, 'n', -1, 'd', -1)},
       "the 3 records after it are not read"},
  };
  for (const auto& c : cases) {
    std::string text = "SITE\n" + AZIMUTH_REC + "\n" + END + "\n";
    for (const std::string& l : c.after) text += l + "\n";
    const std::string expected =
        *c.expected == '\0' ? "" : std::string("a.dat:3: strike 729 is above 400 and ends the data: ") + c.expected + "\n";
    EXPECT_EQ(listed(checkDataFile(text, "a.dat")), expected) << c.what;
  }
}

// Lines written in the data file's columns, against rows of tables.
TEST(DataChecks, LinesThatFitTheColumns) {
  const struct {
    std::string line;
    bool fits;
  } cases[] = {
      {AZIMUTH_REC, true},
      {PITCH_REC, true},
      {rec(-10, 40, 'e', -5, 'n', -1, 'i', -1), true},  // signs, lower case, blank number
      {"", true},
      {"  999", true},
      {put(PITCH_REC, 40, "notes, 12.5; \t\"?\""), true},  // the skipped columns are free
      {put(PITCH_REC, 74, "1,\t"), true},                    // so is the label
      {put(PITCH_REC, 10, "4.5"), false},
      {put(PITCH_REC, 17, "5"), false},
      {put(PITCH_REC, 35, "?"), false},
      {put(PITCH_REC, 21, "+ "), false},  // a sign without a digit
      {put(PITCH_REC, 3, "2\t4"), false},
      {"315,43,-83,1,SA", false},
      {"0,90,-90", false},
      {"225;43;215;43;N", false},
      {"\"315\",\"43\"", false},
      {"  315,   43,   -83", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fitsDataColumns(c.line), c.fits) << "'" << c.line << "'";
}

// The azimuth, in degrees clockwise from north, of the horizontal part of v.
int azimuthOf(float x, float y) {
  const int a = static_cast<int>(std::lround(std::atan2(static_cast<double>(x), static_cast<double>(y)) * 180.0 /
                                             3.14159265358979323846));
  return (a + 360) % 360;
}

// The dip direction and the strike end a message states are the ones the
// program's conversion gives: the plane's downward normal leans away from
// the dip direction, and at a pitch of 0 a normal striation runs toward the
// strike end the pitch is measured from. Every strike, every letter.
TEST(DataChecks, StatedRulesAreTheProgramsRules) {
  int checked = 0;
  for (int DIR = 0; DIR < 360; DIR += 5) {
    for (const char L : {'N', 'S', 'E', 'W', 'X', ' '}) {
      for (const char P : {'N', 'S', 'E', 'W', 'X', ' '}) {
        const std::string line = rec(DIR, 40, L, 0, P, -1, 'N');
        DataRecord REC;
        ASSERT_TRUE(readDataColumns(line, REC));
        Vec3 NORMAL{}, STRIE{};
        convertDatum(REC, NORMAL, STRIE);
        for (const RunWarning& w : checkDataFile(file({line}), "r.dat")) {
          for (const auto& m : testtext::matches(w.message, "dip toward (\\d{3})")) {
            EXPECT_EQ(std::stoi(m[1]), azimuthOf(-NORMAL(1), -NORMAL(2))) << line << "\n" << w.message;
            ++checked;
          }
          for (const auto& m : testtext::matches(w.message, "strike end (\\d{3})")) {
            EXPECT_EQ(std::stoi(m[1]), azimuthOf(STRIE(1), STRIE(2))) << line << "\n" << w.message;
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 72 * 2);  // both rules stated for every strike
}

// What the checks leave alone the program ignores: the dip quadrant of a
// vertical plane on a pitch record, the pitch quadrant at a pitch of 90.
TEST(DataChecks, SkippedLettersDoNotChangeTheDatum) {
  for (int DIR = 0; DIR < 360; DIR += 15) {
    Vec3 N0{}, S0{};
    DataRecord REC;
    ASSERT_TRUE(readDataColumns(rec(DIR, 90, 'N', 30, 'E', -1, 'D'), REC));
    convertDatum(REC, N0, S0);
    for (const char L : {'S', 'E', 'W', 'X'}) {
      Vec3 N{}, S{};
      ASSERT_TRUE(readDataColumns(rec(DIR, 90, L, 30, 'E', -1, 'D'), REC));
      convertDatum(REC, N, S);
      for (int J = 1; J <= 3; ++J) {
        EXPECT_EQ(N(J), N0(J)) << DIR << L;
        EXPECT_EQ(S(J), S0(J)) << DIR << L;
      }
    }
    ASSERT_TRUE(readDataColumns(rec(DIR, 40, 'N', 90, 'N', -1, 'I'), REC));
    convertDatum(REC, N0, S0);
    for (const char P : {'S', 'E', 'W', 'X'}) {
      Vec3 N{}, S{};
      ASSERT_TRUE(readDataColumns(rec(DIR, 40, 'N', 90, P, -1, 'I'), REC));
      convertDatum(REC, N, S);
      for (int J = 1; J <= 3; ++J) EXPECT_NEAR(S(J), S0(J), 1e-6f) << DIR << P;
    }
  }
}

// The columns as the checks take them equal the reader's, field by field,
// on awkward lines: short, shifted, commas, tabs, signs, lower case.
TEST(DataChecks, ColumnsAsTheReaderTakesThem) {
  const std::vector<std::string> lines = {
      AZIMUTH_REC,
      PITCH_REC,
      put(PITCH_REC, 9, "-40"),
      put(PITCH_REC, 2, "254 "),
      put(AZIMUTH_REC, 28, "2,5 "),
      put(AZIMUTH_REC, 3, "\t1\t"),
      rec(30, 40, 'e', 20, 'n', -1, 'd', 12),
      "  123    45",
      "  123    45     S   1",
      "",
      put(AZIMUTH_REC, 70, "  7 LONGLABEL"),
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  std::FILE* f = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(f, nullptr);
  RunContext run;
  run.io.bind(DATA_UNIT, f, "mem.dat", true, true);
  for (const std::string& l : lines) {
    DataRecord R, C;
    readDataRecord(run, R);
    ASSERT_TRUE(readDataColumns(l, C)) << l;
    EXPECT_EQ(C.DIR, R.DIR) << l;
    EXPECT_EQ(C.PEND, R.PEND) << l;
    EXPECT_EQ(C.QPEND.view(), R.QPEND.view()) << l;
    EXPECT_EQ(C.PITCH, R.PITCH) << l;
    EXPECT_EQ(C.QPITCH.view(), R.QPITCH.view()) << l;
    EXPECT_EQ(C.AZST, R.AZST) << l;
    EXPECT_EQ(C.SENS.view(), R.SENS.view()) << l;
    EXPECT_EQ(C.NUM, R.NUM) << l;
    EXPECT_EQ(C.CODE.view(), R.CODE.view()) << l;
  }
  DataRecord C;
  EXPECT_FALSE(readDataColumns(put(PITCH_REC, 10, "4x"), C));
  EXPECT_FALSE(readDataColumns(put(AZIMUTH_REC, 70, "1-2"), C));
}

// The bundled examples are clean.
TEST(DataChecks, ExamplesGiveNoWarning) {
  for (const char* name : {"normal.dat", "strikeslip.dat", "capacity.dat"}) {
    const std::string path = std::string(QUENOR_SOURCE_DIR) + "/examples/" + name;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(listed(checkDataFile(s.str(), name)), "") << name;
  }
}

}  // namespace

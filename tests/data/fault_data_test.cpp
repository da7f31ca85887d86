// The data-file reader: title, fixed-column records, selection, end record,
// echo into the report, and the fatal paths.
#include "data/fault_data.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/datum_vectors.hpp"
#include "data/selection_rule.hpp"
#include "layout/io.hpp"
#include "run_end.hpp"
#include "scratch_dir.hpp"
#include "context/run_context.hpp"

using namespace data;

namespace {

// A data record with every field in its columns.
std::string rec(int DIR, int PEND, char QPEND, int PITCH, char QPITCH, int AZST, char SENS,
                int NUM, const char* CODE) {
  // The first format lays out the fields up to the sense letter, with the dip and pitch quadrants
  // as single letters that may be blank. The line is then padded to 69 characters, so the datum
  // number always starts at column 70 whatever width the earlier fields took. For example, NUM 11
  // with CODE "AB1" ends the line with " 11 AB1".
  char buf[96];
  std::snprintf(buf, sizeof buf, "  %3d    %2d     %c   %2d   %c  %3d   %c", DIR, PEND, QPEND,
                PITCH, QPITCH, AZST, SENS);
  std::string line(buf);
  // resize pads with spaces here and would cut a longer prefix. This fixes the number's column.
  line.resize(69, ' ');
  std::snprintf(buf, sizeof buf, "%3d %s", NUM, CODE);
  return line + buf;
}

const std::string TITLE = "Faille de test, carriere du nord";
// Record 14 has strike 400, which is not above 400, so it is kept. Record 15 has an empty code.
// Only the "  999" line ends the data, so record 16 after it must never be read.
const std::string DATA =
    TITLE + "\n" +
    rec(10, 30, 'E', 90, 'N', 0, 'N', 11, "AB1") + "\n" +
    rec(20, 40, 'W', 45, 'S', 0, 'I', 12, "AB2") + "\n" +
    rec(30, 50, 'S', 0, ' ', 135, 'D', 13, "C") + "\n" +
    rec(400, 60, 'N', 30, 'E', 0, 'S', 14, "XYZ") + "\n" +
    rec(150, 70, 'E', 10, 'W', 0, 'D', 15, "") + "\n" +
    "  999\n" +
    rec(5, 10, 'E', 10, 'N', 0, 'N', 16, "NOT") + "\n";

// Each test reads with a fresh run (RunContext run;) whose units 4 and 8 are
// the data file and the report, in a new folder of the test's own.
class FaultData : public ::testing::Test {
 protected:
  // The temporary ofstream is destroyed at the end of its statement, which flushes the text before
  // unit 4 opens it as an existing file. A failed ASSERT here returns only from this helper.
  void openFiles(RunContext& run, const std::string& data) {
    std::ofstream(dataPath) << data;
    ASSERT_TRUE(run.io.open(4, dataPath, layout::Status::Old));
    ASSERT_TRUE(run.io.open(8, reportPath, layout::Status::Unknown));
  }
  // Numbers are appended to the 1-based LIST through ++NLIST, so repeated calls add to the list
  // rather than replace it.
  static void select(RunContext& run, int ISEL, int IECHO, std::initializer_list<int> list) {
    run.EEETC.ISEL = ISEL;
    run.EEETC.IECHO = IECHO;
    for (int n : list) run.EEET.LIST(++run.EEET.NLIST) = n;
  }
  // Unit 8 is closed first so that everything written to it is in the file before it is read back.
  std::string report(RunContext& run) {
    run.io.close(8);
    std::ifstream in(reportPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  testrun::ScratchDir scratch{"quenor-data"};
  std::string dataPath = scratch.path("data.dat"), reportPath = scratch.path("data.out");
};

TEST_F(FaultData, EchoesTitleAndKeptRecordsAndStoresTheirVectors) {
  RunContext run;
  openFiles(run, DATA);
  select(run, 0, 1, {12});
  GEOLOG(run);
  // TITRE holds the title padded to 80 columns: this 32-character title gets 48 spaces.
  EXPECT_EQ(run.MODI2.TITRE.view(), TITLE + std::string(80 - TITLE.size(), ' '));
  // The report echoes a header, a line holding one space, the title after one leading space, then
  // each kept record as read. Record 12 is absent, record 14 still shows strike 400, and record
  // 15's blank code is padded to three spaces.
  EXPECT_EQ(report(run),
            "  Resultats du traitement par le programme QUENOR\n"
            " \n"
            " " + TITLE + std::string(80 - TITLE.size(), ' ') + "\n"
            "   10    30     E   90   N    0   N    11  AB1\n"
            "   30    50     S    0      135   D    13  C  \n"
            "  400    60     N   30   E    0   S    14  XYZ\n"
            "  150    70     E   10   W    0   D    15     \n");
  // Record 16 follows the end record, so only four data are stored.
  ASSERT_EQ(run.TIR.NDATA, 4);
  const int want[] = {11, 13, 14, 15};
  for (int K = 1; K <= 4; ++K) EXPECT_EQ(run.MODI1.NUM(K), want[K - 1]);

  // Slot 2 holds record 13 (the left-out 12 leaves no gap); DIR 400 is strike 40.
  DataRecord R;
  // The expected vectors come from convertDatum on the same fields, so the test checks where data
  // are stored, not the conversion. The second record is built with strike 40 for the record read
  // as 400.
  R.DIR = 30, R.PEND = 50, R.QPEND = "S", R.AZST = 135, R.SENS = "D";
  Vec3 N{}, S{};
  convertDatum(R, N, S);
  // R is reset so that the first record's AZST of 135 does not carry into the pitch-form record.
  R = DataRecord{};
  R.DIR = 40, R.PEND = 60, R.QPEND = "N", R.PITCH = 30, R.QPITCH = "E", R.SENS = "S";
  Vec3 N3{}, S3{};
  convertDatum(R, N3, S3);
  for (int J = 1; J <= 3; ++J) {
    EXPECT_EQ(run.TIR.NORMAL(2, J), N(J));
    EXPECT_EQ(run.TIR.STRIE(2, J), S(J));
    EXPECT_EQ(run.TIR.NORMAL(3, J), N3(J));
    EXPECT_EQ(run.TIR.STRIE(3, J), S3(J));
  }
}

TEST_F(FaultData, SelectionModes) {
  struct Case {
    int ISEL;
    std::vector<int> kept;
  } cases[] = {
      {0, {11, 13, 15}},              // listed data left out
      {2, {11, 13, 15}},              // any even value of 0 or more likewise
      {3, {12, 14}},                  // odd above 1: only the listed data
      {-1, {11, 12, 13, 14, 15}},     // negative: nothing left out
      {-2, {11, 12, 13, 14, 15}},
      {1, {11, 12, 13, 14, 15}},      // no selection at all
  };
  for (const Case& c : cases) {
    RunContext run;
    openFiles(run, DATA);
    // Each case needs a fresh run and files, and lists 12 and 14 to be left out or kept.
    select(run, c.ISEL, 0, {12, 14});
    GEOLOG(run);
    ASSERT_EQ(run.TIR.NDATA, static_cast<int>(c.kept.size())) << "ISEL " << c.ISEL;
    for (int K = 1; K <= run.TIR.NDATA; ++K) EXPECT_EQ(run.MODI1.NUM(K), c.kept[K - 1]) << c.ISEL;
    // With IECHO 0 not even the header is written.
    EXPECT_EQ(report(run), "") << "no echo with IECHO = 0";
  }
}

// CONTRO is called without any files. FLAG starts at 99 so every case shows CONTRO wrote it.
// Compared with SelectionModes, a flag of 1 falls on each number GEOLOG leaves out, while ISEL -1
// gives -1 to an unlisted number that is still kept.
TEST_F(FaultData, SelectionRuleFlag) {
  RunContext run;
  select(run, 0, 0, {7, 12});
  struct Case {
    int ISEL, N, FLAG;
  } cases[] = {{0, 12, 1}, {0, 5, 0}, {3, 12, 0}, {3, 5, 1}, {-1, 12, 0}, {-1, 5, -1}};
  for (const Case& c : cases) {
    run.EEETC.ISEL = c.ISEL;
    std::int32_t FLAG = 99;
    CONTRO(run, c.N, FLAG);
    EXPECT_EQ(FLAG, c.FLAG) << c.ISEL << " " << c.N;
  }
}

TEST_F(FaultData, EndRecordIsTheFirstAbove400) {
  RunContext run;
  // The strike of 401 is the first above 400, so it ends the data and record 3 after it is never
  // read.
  openFiles(run, TITLE + "\n" + rec(10, 30, 'E', 90, 'N', 0, 'N', 1, "") + "\n" +
            rec(401, 0, ' ', 0, ' ', 0, ' ', 2, "") + "\n" +
            rec(10, 30, 'E', 90, 'N', 0, 'N', 3, "") + "\n");
  select(run, 1, 0, {});
  GEOLOG(run);
  EXPECT_EQ(run.TIR.NDATA, 1);
  EXPECT_EQ(run.MODI1.NUM(1), 1);
}

TEST_F(FaultData, TitleAndEndRecordOnly) {
  RunContext run;
  // The title "T" is padded with 79 spaces. The header and title are echoed even though there are
  // no records.
  openFiles(run, "T\n  999\n");
  select(run, 1, 1, {});
  GEOLOG(run);
  EXPECT_EQ(run.TIR.NDATA, 0);
  EXPECT_EQ(report(run),
            "  Resultats du traitement par le programme QUENOR\n \n T" + std::string(79, ' ') +
                "\n");
}

TEST_F(FaultData, MoreThan300KeptDataEndTheRun) {
  std::string data = TITLE + "\n";
  for (int I = 1; I <= 301; ++I) data += rec(10, 30, 'E', 90, 'N', 0, 'N', I % 1000, "") + "\n";
  data += "  999\n";
  {
    RunContext run;
    openFiles(run, data);
    select(run, -1, 0, {});
    EXPECT_TRUE(testrun::endsRun([&] { GEOLOG(run); }, "\\.dat, line 302: .*limit of 300 kept data"));
  }

  // Exactly 300 is fine.
  RunContext run;
  data = TITLE + "\n";
  for (int I = 1; I <= 300; ++I) data += rec(10, 30, 'E', 90, 'N', 0, 'N', I, "") + "\n";
  // Here 301 records are read but number 301 is left out, showing that the limit counts kept data
  // rather than records read.
  openFiles(run, data + rec(10, 30, 'E', 90, 'N', 0, 'N', 301, "") + "\n  999\n");
  select(run, 0, 0, {301});
  GEOLOG(run);
  EXPECT_EQ(run.TIR.NDATA, 300);
}

TEST_F(FaultData, ReadFailuresEndTheRunNamingFileAndLine) {
  {
    RunContext run;
    openFiles(run, TITLE + "\n" + rec(10, 30, 'E', 90, 'N', 0, 'N', 1, "") + "\n");
    select(run, 1, 0, {});
    EXPECT_TRUE(testrun::endsRun([&] { GEOLOG(run); }, "quenor-data-[^/]*/data\\.dat ended after line 2 "));
  }

  RunContext run;
  std::string bad = rec(10, 30, 'E', 90, 'N', 0, 'N', 2, "");
  bad[10] = 'x';  // inside the dip field, columns 10-11
  openFiles(run, TITLE + "\n" + rec(10, 30, 'E', 90, 'N', 0, 'N', 1, "") + "\n" + bad + "\n  999\n");
  select(run, 1, 0, {});
  EXPECT_TRUE(testrun::endsRun([&] { GEOLOG(run); }, "\\.dat, line 3: "));
}

}  // namespace

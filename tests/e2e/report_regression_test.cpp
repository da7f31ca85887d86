// Whole-report regression: every report of the table is compared byte for
// byte with a reviewed expected report kept in tests/e2e/expected. The cases
// cover each way of obtaining the starting tensor (INDX 1 to 6) and each
// print level (IMP 0, 1, 2) on the bundled examples.
//
// To write the expected reports anew after an intended change, run the test
// with QUENOR_UPDATE_EXPECTED=1, then read every changed report before
// committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quenor_run.hpp"

namespace {

const std::string kSource = QUENOR_SOURCE_DIR;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ReportCase {
  const char* name;        // expected report: tests/e2e/expected/<name>.txt
  const char* example;     // data file: examples/<example>.dat
  const char* parameters;  // whole parameters file
};

// The imposed axes near the normal example's tensor (sigma1 250/82, sigma3
// 340/00, R 0.30), and the imposed angles near its Euler angles.
const ReportCase kCases[] = {
    {"normal_indx1_imp2", "normal", "1 1\n1 80 200 7 2\n"},
    {"normal_indx1_imp0", "normal", "1 1\n1 80 200 7 0\n"},
    {"normal_indx1_imp1", "normal", "1 0\n1 80 60 7 1\n"},
    {"normal_indx2_imp2", "normal", "1 0\n2 80 50 7 2\n250 80 340 0 0.3\n"},
    {"normal_indx3_imp0", "normal", "1 0\n3 80 50 7 0\n250 80 340 0 0.3\n"},
    {"normal_indx4_imp2", "normal", "1 0\n4 80 50 7 2\n250 80 340 0 0.3\n"},
    {"normal_indx5_imp0", "normal", "1 0\n5 80 1 0 0\n250 80 340 0 0.3\n"},
    {"normal_indx6_imp1", "normal", "1 0\n6 80 1 0 1\n0.35 1.57 1.42 0.3\n"},
    {"strikeslip", "strikeslip", nullptr},
    {"capacity", "capacity", nullptr},
};

class WholeReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(WholeReport, MatchesTheReviewedReport) {
  const ReportCase& c = GetParam();
  const std::string example = kSource + "/examples/" + c.example;
  const std::string parameters = c.parameters ? c.parameters : slurp(example + ".par");
  const e2e::Run run = e2e::runQuenor(parameters, slurp(example + ".dat"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.report.find("NaN"), std::string::npos);

  const std::string expectedPath = kSource + "/tests/e2e/expected/" + c.name + ".txt";
  const char* update = std::getenv("QUENOR_UPDATE_EXPECTED");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << run.report;
    GTEST_SKIP() << "expected report written: " << expectedPath;
  }
  const std::string expected = slurp(expectedPath);
  ASSERT_FALSE(expected.empty()) << "no expected report " << expectedPath;
  if (run.report == expected) return;
  // Show the first record that differs rather than two whole reports.
  std::istringstream got(run.report), want(expected);
  std::string g, w;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(got, g));
    const bool wanted = static_cast<bool>(std::getline(want, w));
    if (!more && !wanted) break;
    if (!more || !wanted || g != w) {
      FAIL() << c.name << ": first difference at record " << line << "\n  expected: «" << w
             << "»\n  got:      «" << g << "»";
    }
  }
  FAIL() << c.name << ": reports differ (line ends)";
}

INSTANTIATE_TEST_SUITE_P(Examples, WholeReport, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// Replaces the variable part of the banner records that show the run's date
// and time and the computer, so that the rest can be compared byte for byte.
std::string maskBanner(const std::string& console) {
  std::istringstream in(console);
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.rfind(" @ Running on: ", 0) == 0) line = " @ Running on: <date> at: <time>";
    if (line.rfind(" @ On system: ", 0) == 0) line = " @ On system: <host>";
    out += line + "\n";
  }
  return out;
}

// The whole console of a normal run: settings listing, banner, the three
// dialogues and the closing box, as the user sees them.
TEST(WholeConsole, MatchesTheReviewedTranscript) {
  const std::string example = kSource + "/examples/normal";
  const e2e::Run run = e2e::runQuenor(slurp(example + ".par"), slurp(example + ".dat"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string console = maskBanner(run.console);
  const std::string expectedPath = kSource + "/tests/e2e/expected/normal_console.txt";
  const char* update = std::getenv("QUENOR_UPDATE_EXPECTED");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << console;
    GTEST_SKIP() << "expected transcript written: " << expectedPath;
  }
  EXPECT_EQ(console, slurp(expectedPath));
}

// Bootstrap resamples of the examples (tests/e2e/resamples, made by
// bench/resample.py with seeds 1 to 14 and 1 to 6): many repeated data, so
// many equal deviations to rank. Their reports were written by the program
// before the misfit learned to skip draws and to sum without ranking; they
// must not move by a byte.
class ResampleReport : public ::testing::TestWithParam<std::string> {};

TEST_P(ResampleReport, MatchesTheReportOfTheExchangeSort) {
  const std::string dir = kSource + "/tests/e2e/resamples/";
  const std::string name = GetParam();
  const std::string site = name.substr(0, name.find('_'));
  const e2e::Run run = e2e::runQuenor(slurp(dir + site + ".par"), slurp(dir + name + ".dat"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string expected = slurp(dir + name + ".txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(run.report == expected) << name << ": the report differs";
}

std::vector<std::string> resampleNames() {
  std::vector<std::string> names;
  for (int s = 1; s <= 14; ++s) names.push_back("normal_" + std::to_string(s));
  for (int s = 1; s <= 6; ++s) names.push_back("capacity_" + std::to_string(s));
  return names;
}

INSTANTIATE_TEST_SUITE_P(Resamples, ResampleReport, ::testing::ValuesIn(resampleNames()));

}  // namespace

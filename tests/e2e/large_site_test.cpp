// A site of more data than the text report holds (300): a table of 1,000
// faults drawn from a known tensor runs with --json and --html, writes no
// text report and says so, refuses a report asked with -o, and gives back
// its tensor from the verification search; a table of 300 rows still runs
// the four-stage search and writes the same report as its data file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "data/field_conversion.hpp"
#include "fault_generator.hpp"
#include "quenor_process.hpp"
#include "quenor_run.hpp"
#include "regimes.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace {

std::vector<FaultDatum> site(int count) {
  Options o;
  o.count = count;
  o.seed = 27;
  o.noiseDeg = 3;
  return generate(kRegimes[1].t, o);  // reverse: sigma3 steep, R 0.6
}

double asFloat(const Json& x) { return static_cast<double>(x.get<float>()); }

TEST(LargeSite, AThousandFaultsRunAndDrawWithoutTheTextReport) {
  testrun::RunSetup setup;
  setup.files = {{"site.csv", fieldTable(site(1000), TableForm::Rake)}};
  setup.args = {"run", "site.csv", "--json", "out.json", "--html", "page.html"};
  setup.deadline = std::chrono::seconds(120);
  const testrun::RunResult r = testrun::runQuenor(setup);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.console, "") << "no text report on standard output";
  EXPECT_NE(r.errors.find("quenor: site.csv: the text report holds at most 300 data: not written for 1000"),
            std::string::npos)
      << r.errors;

  const Json j = Json::parse(r.outputs.at("out.json"));
  EXPECT_EQ(j.at("status"), "ok");
  EXPECT_TRUE(j.at("four_stage").is_null());
  EXPECT_TRUE(j.at("stages").at("stage3").is_null());
  const Json& result = j.at("result");
  EXPECT_EQ(result.at("source"), "verification search");
  EXPECT_TRUE(result.at("four_stage_misfit").is_null());
  EXPECT_TRUE(j.at("confidence").is_object());
  bool warned = false;
  for (const Json& w : j.at("warnings")) warned = warned || w.at("code") == "report_not_written";
  EXPECT_TRUE(warned);

  // The tensor given back within a few degrees.
  const Stress S = makeStress(kRegimes[1].t);
  const Vec3 truth[3] = {S.a1, S.a2, S.a3};
  for (int k = 0; k < 3; ++k) {
    const Json& v = result.at("sigma" + std::to_string(k + 1)).at("vector");
    EXPECT_LE(e2e::lineAngleDeg({asFloat(v.at(0)), asFloat(v.at(1)), asFloat(v.at(2))}, truth[k]), 3.0)
        << "sigma" << k + 1;
  }
  EXPECT_NEAR(asFloat(result.at("R")), kRegimes[1].t.R, 0.05);

  // Every datum kept with its number, beyond the data file's three columns too.
  const Json& data = j.at("data");
  ASSERT_EQ(data.size(), 1000u);
  EXPECT_EQ(j.at("data_selected"), 1000);
  EXPECT_EQ(data.back().at("number"), 1000);
  EXPECT_TRUE(data.back().at("four_stage").is_null());

  // The page draws every datum's slip on the stereonet.
  const std::string& page = r.outputs.at("page.html");
  const std::regex mark(R"re(<path class="slip[^"]*" data-datum="(\d+)")re");
  std::set<std::string> marked;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), mark); it != std::sregex_iterator(); ++it)
    marked.insert((*it)[1]);
  EXPECT_EQ(marked.size(), 1000u);
}

// The report asked by name cannot be written: the run fails and writes nothing.
TEST(LargeSite, AReportAskedWithOIsRefused) {
  testrun::RunSetup setup;
  setup.files = {{"site.csv", fieldTable(site(301), TableForm::Trend)}};
  setup.args = {"run", "site.csv", "-o", "report.txt", "--json", "out.json"};
  const testrun::RunResult r = testrun::runQuenor(setup);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("quenor: site.csv keeps 301 data, and the text report holds at most 300: the report "
                          "report.txt cannot be written; run without -o"),
            std::string::npos)
      << r.errors;
  EXPECT_FALSE(r.hasReport);
  EXPECT_FALSE(r.hasFailedReport);
}

// 300 rows: the four-stage search and its report, byte for byte the
// report of the data file the table converts to.
TEST(LargeSite, ThreeHundredRowsKeepTheReport) {
  const std::string table = fieldTable(site(300), TableForm::Pitch);
  const data::ConvertedData c = data::convertFieldData(table, "site.csv", "");
  Parameters p;
  p.iecho = 0;
  const e2e::Run fromFile = e2e::runQuenor(parametersFile(p), c.dataFileText);
  ASSERT_EQ(fromFile.status, 0) << fromFile.errors;

  testrun::RunSetup setup;
  setup.files = {{"run.par", parametersFile(p)}, {"site.csv", table}};
  setup.args = {"run", "run.par", "site.csv", "-o", "report.txt", "-q"};
  setup.deadline = std::chrono::seconds(120);
  const testrun::RunResult r = testrun::runQuenor(setup);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors.find("not written"), std::string::npos) << r.errors;
  EXPECT_EQ(r.report, fromFile.report);
}

}  // namespace

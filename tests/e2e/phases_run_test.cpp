// A polyphase site through the real program: `quenor run --phases` on data
// drawn from two known tensors finds both, puts every datum in the phase
// that made it, writes JSON the schema accepts, and leaves the text report
// as it is without the option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fault_generator.hpp"
#include "quenor_process.hpp"
#include "quenor_run.hpp"
#include "scratch_dir.hpp"
#include "json_schema.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace {

// Normal faulting (sigma3 east-west) and strike-slip (sigma1 north-east):
// 30 faults each, labelled A and B, 3 degrees of noise.
const Tensor kTruth[2] = {{{10, 80}, {100, 0}, 0.4}, {{45, 5}, {135, 0}, 0.5}};

std::vector<FaultDatum> twoPhaseData() {
  std::vector<FaultDatum> all;
  for (int k = 0; k < 2; ++k) {
    Options o;
    o.count = 30;
    o.seed = 21 + k;
    o.noiseDeg = 3;
    o.firstNumber = 1 + 30 * k;
    o.code = k == 0 ? "A" : "B";
    for (const FaultDatum& d : generate(kTruth[k], o)) all.push_back(d);
  }
  return all;
}

std::string twoPhaseSite() { return dataFile("two phases", twoPhaseData()); }

// Whether a datum tells its phase from the other: the slip the other tensor
// predicts on its plane is more than 20 degrees from its own (a fault that
// slips alike under both belongs to either).
bool telling(const FaultDatum& d, int phase) {
  return angleDeg(d.slip, slipDirection(makeStress(kTruth[1 - phase]), d.normal)) > 20.0;
}

testrun::RunResult run(const std::string& data, std::vector<std::string> extra) {
  testrun::RunSetup setup;
  setup.files = {{"site.dat", data}};
  setup.args = {"run", "site.dat", "-o", "report.txt", "--json", "out.json", "-q"};
  setup.args.insert(setup.args.end(), extra.begin(), extra.end());
  setup.deadline = std::chrono::seconds(600);
  return testrun::runQuenor(setup);
}

Json jsonOf(const testrun::RunResult& r) {
  const auto it = r.outputs.find("out.json");
  return it == r.outputs.end() ? Json() : Json::parse(it->second);
}

Vec3 axisOf(const Json& block, const char* sigma) {
  const Json& v = block.at(sigma).at("vector");
  return {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()};
}

TEST(PhasesRun, TwoPhasesAreFoundAndEveryDatumIsInItsOwn) {
  const std::vector<FaultDatum> generated = twoPhaseData();
  const std::string data = dataFile("two phases", generated);
  const testrun::RunResult plain = run(data, {});
  const testrun::RunResult phased = run(data, {"--phases", "auto", "--html", "page.html"});
  ASSERT_EQ(phased.status, 0) << phased.errors;
  ASSERT_EQ(plain.status, 0) << plain.errors;
  // The text report is the same, on all the data.
  ASSERT_TRUE(plain.hasReport && phased.hasReport);
  EXPECT_TRUE(plain.report == phased.report);
  EXPECT_TRUE(jsonOf(plain).at("phases").is_null());
  EXPECT_FALSE(jsonOf(plain).at("data").at(0).contains("phase"));

  const Json j = jsonOf(phased);
  const Json& s = j.at("phases");
  ASSERT_EQ(s.at("chosen_K").get<int>(), 2) << s.dump(1);
  ASSERT_EQ(s.at("phases").size(), 2u);
  EXPECT_GE(s.at("criterion").size(), 2u);
  // Each generating phase's telling data all in one phase, the two in
  // different ones; the data that fit both alike in either.
  const Json& rows = j.at("data");
  ASSERT_EQ(rows.size(), generated.size());
  int id[2] = {0, 0}, told = 0;
  std::string table;  // number, phase, memberships: told on a failure
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Json& d = rows[i];
    ASSERT_EQ(d.at("number").get<int>(), generated[i].number);
    ASSERT_EQ(d.at("membership").size(), 3u);
    table += d.at("number").dump() + " " + d.at("phase").dump() + " " + d.at("membership").dump() + "\n";
    const int truth = generated[i].code == "A" ? 0 : 1;
    if (!telling(generated[i], truth)) continue;
    ++told;
    const int found = d.at("phase").is_null() ? 0 : d.at("phase").get<int>();
    if (id[truth] == 0) id[truth] = found;
    EXPECT_EQ(found, id[truth]) << "datum " << generated[i].number << "\n" << table;
  }
  EXPECT_GE(told, 50);
  const int idA = id[0], idB = id[1];
  EXPECT_NE(idA, 0);
  EXPECT_NE(idB, 0);
  ASSERT_NE(idA, idB);
  // Each phase's refined tensor gives its truth back.
  for (int k = 0; k < 2; ++k) {
    const Json& p = s.at("phases").at((k == 0 ? idA : idB) - 1);
    EXPECT_NEAR(p.at("members").get<int>(), 30, 2);
    const Stress truth = makeStress(kTruth[k]);
    EXPECT_LT(e2e::lineAngleDeg(axisOf(p, "sigma1"), truth.a1), 3.0) << k;
    EXPECT_LT(e2e::lineAngleDeg(axisOf(p, "sigma3"), truth.a3), 3.0) << k;
    EXPECT_EQ(p.at("confidence").at("method"), "linearised");
  }
  // The page: a row per phase with its axes as the JSON gives them, its members listed.
  const std::string page = phased.outputs.at("page.html");
  EXPECT_NE(page.find("<h2>Stress phases</h2>"), std::string::npos);
  for (const Json& p : s.at("phases")) {
    std::string row = "<tr><td>" + p.at("id").dump() + "</td><td>" + p.at("members").dump() + "</td>";
    for (const char* sigma : {"sigma1", "sigma2", "sigma3"}) {
      char text[16];
      std::snprintf(text, sizeof text, "%03ld/%02ld", std::lround(p.at(sigma).at("azimuth").get<double>()) % 360,
                    std::lround(p.at(sigma).at("plunge").get<double>()));
      row += std::string("<td>") + text + "</td>";
    }
    EXPECT_NE(page.find(row), std::string::npos) << row;
  }

  if (!testrun::schemaValidatorPresent()) GTEST_SKIP() << "no jsonschema module for /usr/bin/python3";
  EXPECT_TRUE(testrun::followsTheSchema(j.dump()));
}

// A batch separates each site as a run does, two sites side by side in two
// threads, and summary.csv gives each site's record then one per phase.
TEST(PhasesRun, BatchGivesTheRunsPhasesAndARecordPerPhase) {
  const std::string data = twoPhaseSite();
  const Json single = jsonOf(run(data, {"--phases", "auto"}));
  testrun::RunSetup setup;
  setup.files = {{"site.dat", data}, {"again.dat", data}};
  setup.args = {"batch", "site.dat", "again.dat", "--out", "o", "--json", "--phases", "auto", "--jobs", "2", "-q"};
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  ASSERT_EQ(r.status, 0) << r.errors;
  const Json j = Json::parse(r.outputs.at("o/site.json"));
  for (const Json& site : {j, Json::parse(r.outputs.at("o/again.json"))}) {
    EXPECT_EQ(site.at("phases"), single.at("phases"));
    for (std::size_t i = 0; i < site.at("data").size(); ++i)
      EXPECT_EQ(site.at("data")[i].at("membership"), single.at("data")[i].at("membership")) << i;
  }

  std::vector<std::string> records;
  const std::string csv = r.outputs.at("o/summary.csv");
  for (std::size_t at = 0, end; (end = csv.find('\n', at)) != std::string::npos; at = end + 1)
    records.push_back(csv.substr(at, end - at));
  ASSERT_EQ(records.size(), 7u) << csv;
  EXPECT_TRUE(records[0].ends_with(",phases,phase"));
  EXPECT_TRUE(records[1].ends_with(",2,")) << records[1];
  EXPECT_TRUE(records[2].ends_with(",2,1")) << records[2];
  EXPECT_TRUE(records[3].ends_with(",2,2")) << records[3];
  // A phase's record holds its tensor: sigma1's azimuth as in the JSON.
  const std::string azimuth = j.at("phases").at("phases").at(0).at("sigma1").at("azimuth").dump();
  EXPECT_NE(records[2].find("," + azimuth + ","), std::string::npos) << records[2] << " has no " << azimuth;
}

// --phases takes "auto" or a number of phases from 1 to 4.
TEST(PhasesRun, RefusesOtherNumbers) {
  for (const char* value : {"0", "5", "two", ""}) {
    const testrun::RunResult r = run(twoPhaseSite(), {"--phases", value});
    EXPECT_EQ(r.status, 2) << value;
    EXPECT_NE(r.errors.find("--phases"), std::string::npos) << value << ": " << r.errors;
  }
}

}  // namespace

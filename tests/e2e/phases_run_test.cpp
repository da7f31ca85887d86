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
  EXPECT_TRUE(records[0].ends_with(",phases,phase,tilt_better,misfit_before,misfit_after"));
  EXPECT_TRUE(records[1].ends_with(",2,,,,")) << records[1];
  EXPECT_TRUE(records[2].ends_with(",2,1,,,")) << records[2];
  EXPECT_TRUE(records[3].ends_with(",2,2,,,")) << records[3];
  // A phase's record holds its tensor: sigma1's azimuth as in the JSON.
  const std::string azimuth = j.at("phases").at("phases").at(0).at("sigma1").at("azimuth").dump();
  EXPECT_NE(records[2].find("," + azimuth + ","), std::string::npos) << records[2] << " has no " << azimuth;
}

// The lines of a text, each with its line feed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at + 1));
  return out;
}

// --report-phases: each phase's report is the report of a run on a data file
// of that phase's members alone, with the same parameters; the site's own
// report stays as it is; a batch names each site's phase reports after it.
TEST(PhasesRun, EachPhaseReportIsTheRunOfItsMembersAlone) {
  const std::string data = twoPhaseSite();
  const testrun::RunResult plain = run(data, {});
  const testrun::RunResult r = run(data, {"--phases", "auto", "--report-phases"});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(r.report == plain.report);
  const Json j = jsonOf(r);
  ASSERT_EQ(j.at("phases").at("phases").size(), 2u);
  EXPECT_EQ(r.outputs.count("report.phase3.txt"), 0u);

  const std::vector<std::string> lines = linesOf(data);
  std::map<int, std::string> members;  // phase id -> its data file
  for (std::size_t i = 0; i < j.at("data").size(); ++i) {
    const Json& phase = j.at("data")[i].at("phase");
    if (phase.is_null()) continue;
    std::string& file = members[phase.get<int>()];
    if (file.empty()) file = lines[0];
    file += lines[i + 1];  // datum i on line i + 2
  }
  ASSERT_EQ(members.size(), 2u);
  for (const auto& [id, file] : members) {
    const std::string name = "report.phase" + std::to_string(id) + ".txt";
    ASSERT_EQ(r.outputs.count(name), 1u) << name << "\n" << r.errors;
    testrun::RunSetup alone;
    alone.files = {{"phase.dat", file + "  999\n"}};
    alone.args = {"run", "phase.dat", "-o", "report.txt", "-q"};
    const testrun::RunResult expected = testrun::runQuenor(alone);
    ASSERT_EQ(expected.status, 0) << expected.errors;
    EXPECT_TRUE(r.outputs.at(name) == expected.report) << name;
  }

  testrun::RunSetup batch;
  batch.files = {{"site.dat", data}};
  batch.args = {"batch", "site.dat", "--out", "o", "--phases", "auto", "--report-phases", "-q"};
  batch.deadline = std::chrono::seconds(600);
  const testrun::RunResult b = testrun::runQuenor(batch);
  ASSERT_EQ(b.status, 0) << b.errors;
  for (int id : {1, 2}) {
    const std::string name = "report.phase" + std::to_string(id) + ".txt";
    EXPECT_TRUE(b.outputs.at("o/site.phase" + std::to_string(id) + ".txt") == r.outputs.at(name)) << id;
  }
}

// A phase whose members leave fewer than five data in the misfit gets no
// report, and a warning says why; a phase report of an earlier run that this
// run did not make is removed.
TEST(PhasesRun, APhaseTooSmallForTheFourStagesHasNoReport) {
  testrun::RunSetup setup;
  setup.files = {{"site.dat", twoPhaseSite()}, {"out/site.phase2.txt", "an earlier run's\n"}};
  setup.args = {"run", "site.dat", "-o", "out/site", "--phases", "2", "--report-phases", "--keep", "10", "-q"};
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.outputs.count("out/site"), 1u);
  for (const char* name : {"out/site.phase1.txt", "out/site.phase2.txt"}) {
    EXPECT_EQ(r.outputs.count(name), 0u) << name;
    EXPECT_NE(r.errors.find(std::string("no text report of this phase (") + name + ")"), std::string::npos)
        << r.errors;
  }
  EXPECT_NE(r.errors.find("the four-stage search needs at least 5"), std::string::npos) << r.errors;
}

// --report-phases needs --phases, and a report named by a file; a phase
// report may not overwrite an input.
TEST(PhasesRun, ReportPhasesIsRefusedWhereItCannotWrite) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"run", "site.dat", "-o", "report.txt", "--report-phases"}, "needs --phases"},
      {{"batch", "site.dat", "--out", "o", "--report-phases"}, "needs --phases"},
      {{"run", "site.dat", "--phases", "auto", "--report-phases"}, "name it with -o REPORT"},
      {{"run", "site.phase1.txt", "-o", "site.txt", "--phases", "auto", "--report-phases"},
       "would overwrite the data file site.phase1.txt"},
  };
  const std::string data = twoPhaseSite();
  for (const auto& c : cases) {
    testrun::RunSetup setup;
    setup.files = {{"site.dat", data}, {"site.phase1.txt", data}};
    setup.args = c.args;
    const testrun::RunResult r = testrun::runQuenor(setup);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    EXPECT_EQ(r.outputs.count("report.txt") + r.outputs.count("site.txt"), 0u) << c.message;
    EXPECT_TRUE(r.files.at("site.phase1.txt") == data) << c.message;
  }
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

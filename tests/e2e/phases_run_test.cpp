// A polyphase site through the real program: `quenor run --phases` on data
// drawn from two known tensors finds both, puts every datum in the phase
// that made it, writes JSON the schema accepts, and leaves the text report
// as it is without the option.
#include <gtest/gtest.h>

#include <algorithm>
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

using namespace faultgen;
using Json = nlohmann::json;

namespace {

// Normal faulting (sigma3 east-west) and strike-slip (sigma1 north-east):
// 30 faults each, labelled A and B, 3 degrees of noise.
const Tensor kTruth[2] = {{{10, 80}, {100, 0}, 0.4}, {{45, 5}, {135, 0}, 0.5}};

std::string twoPhaseSite() {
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
  return dataFile("two phases", all);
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
  const std::string data = twoPhaseSite();
  const testrun::RunResult plain = run(data, {});
  const testrun::RunResult phased = run(data, {"--phases", "auto"});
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
  // Each generating phase's data all in one phase, the two in different ones.
  std::map<std::string, std::vector<int>> found;  // label -> phase ids
  for (const Json& d : j.at("data")) {
    ASSERT_EQ(d.at("membership").size(), 3u);
    found[d.at("label").get<std::string>()].push_back(d.at("phase").is_null() ? 0 : d.at("phase").get<int>());
  }
  ASSERT_EQ(found.size(), 2u);
  const int idA = found["A"].front(), idB = found["B"].front();
  EXPECT_NE(idA, 0);
  EXPECT_NE(idB, 0);
  EXPECT_NE(idA, idB);
  EXPECT_EQ(std::count(found["A"].begin(), found["A"].end(), idA), 30);
  EXPECT_EQ(std::count(found["B"].begin(), found["B"].end(), idB), 30);
  // Each phase's refined tensor gives its truth back.
  for (int k = 0; k < 2; ++k) {
    const Json& p = s.at("phases").at((k == 0 ? idA : idB) - 1);
    EXPECT_EQ(p.at("members").get<int>(), 30);
    const Stress truth = makeStress(kTruth[k]);
    EXPECT_LT(e2e::lineAngleDeg(axisOf(p, "sigma1"), truth.a1), 3.0) << k;
    EXPECT_LT(e2e::lineAngleDeg(axisOf(p, "sigma3"), truth.a3), 3.0) << k;
    EXPECT_EQ(p.at("confidence").at("method"), "linearised");
  }

  if (std::system("/usr/bin/python3 -c 'import jsonschema' 2>/dev/null") != 0) {
    GTEST_SKIP() << "no jsonschema module for /usr/bin/python3";
  }
  const testrun::ScratchDir scratch{"quenor-phases-run"};
  const std::string path = scratch.path("phases.json");
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const std::string text = j.dump();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  const std::string check = "/usr/bin/python3 -c 'import json,sys,jsonschema; "
                            "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])))' " +
                            std::string(QUENOR_SOURCE_DIR) + "/docs/json-schema.json " + path;
  EXPECT_EQ(std::system(check.c_str()), 0);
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

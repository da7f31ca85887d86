// Back-tilting through the real program: `quenor run --bedding` on a site
// whose faults slipped before their beds were tilted recovers the stress of
// the beds' frame, gives the tilt test in JSON the schema accepts, and
// refuses a bedding not written DIPDIR/DIP.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/back_tilt.hpp"
#include "fault_generator.hpp"
#include "quenor_process.hpp"
#include "quenor_run.hpp"
#include "scratch_dir.hpp"
#include "json_schema.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The stress the faults slipped under, in the frame of the untilted beds.
const Tensor kTruth{{30, 10}, {120, 5}, 0.4};
const data::Bedding kBedding{250, 40, false};

// An axis turned with the beds: from the beds' frame to today's.
Axis tilted(const Axis& a) {
  const Vec3 v = lineVector(a.azimuth, a.plunge);
  space::V3 t = data::tilt({v.x, v.y, v.z}, kBedding);
  if (t.z > 0) t = -1.0 * t;
  return {std::atan2(t.x, t.y) * 180.0 / kPi, std::asin(-t.z) * 180.0 / kPi};
}

// The site as measured today: 40 faults that slipped under the truth turned
// with the beds, each written in whole degrees.
std::string tiltedSite() {
  Options o;
  o.count = 40;
  o.seed = 29;
  return dataFile("tilted beds", generate({tilted(kTruth.sigma1), tilted(kTruth.sigma3), kTruth.R}, o));
}

testrun::RunResult run(std::vector<std::string> extra) {
  testrun::RunSetup setup;
  setup.files = {{"site.dat", tiltedSite()}};
  setup.args = {"run", "site.dat", "-o", "report.txt", "--json", "out.json", "-q"};
  setup.args.insert(setup.args.end(), extra.begin(), extra.end());
  setup.deadline = std::chrono::seconds(300);
  return testrun::runQuenor(setup);
}

Json jsonOf(const testrun::RunResult& r) {
  const auto it = r.outputs.find("out.json");
  return it == r.outputs.end() ? Json() : Json::parse(it->second);
}

double lineAngle(const Json& axis, const Axis& truth) {
  const Json& v = axis.at("vector");
  const Vec3 a{v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()};
  const double d = angleDeg(a, lineVector(truth.azimuth, truth.plunge));
  return std::min(d, 180.0 - d);
}

TEST(BackTiltRun, RecoversTheStressOfTheBedsFrameAndGivesTheTiltTest) {
  const testrun::RunResult plain = run({});
  const testrun::RunResult back = run({"--bedding", "250/40"});
  ASSERT_EQ(plain.status, 0) << plain.errors;
  ASSERT_EQ(back.status, 0) << back.errors;
  const Json p = jsonOf(plain), j = jsonOf(back);

  // As measured, the answer is the tilted stress; back-tilted, the truth.
  EXPECT_LT(lineAngle(p.at("result").at("sigma1"), tilted(kTruth.sigma1)), 3.0);
  EXPECT_LT(lineAngle(j.at("result").at("sigma1"), kTruth.sigma1), 3.0);
  EXPECT_LT(lineAngle(j.at("result").at("sigma3"), kTruth.sigma3), 3.0);
  EXPECT_NEAR(j.at("result").at("R").get<double>(), kTruth.R, 0.05);

  // The text report reads the back-tilted records: another report.
  EXPECT_NE(plain.report, back.report);

  EXPECT_TRUE(p.at("tilt").is_null());
  const Json& t = j.at("tilt");
  EXPECT_EQ(t.at("bedding"), (Json{{"dip_direction", 250.0}, {"dip", 40.0}, {"overturned", false}}));
  EXPECT_DOUBLE_EQ(t.at("misfit_after").get<double>(), j.at("result").at("misfit").get<double>());
  // One bedding for the site turns every datum alike: the data as measured
  // fit the tilted stress as well, to the rounding of the records.
  EXPECT_NEAR(t.at("misfit_before").get<double>(), p.at("result").at("misfit").get<double>(),
              1e-6 + 1e-6 * p.at("result").at("misfit").get<double>());
  EXPECT_EQ(t.at("better"), "neither");
  int warned = 0;
  for (const Json& w : j.at("warnings")) warned += w.at("code") == "back_tilted";
  EXPECT_EQ(warned, 1);

  if (!testrun::schemaValidatorPresent()) GTEST_SKIP() << "no jsonschema module for /usr/bin/python3";
  EXPECT_TRUE(testrun::followsTheSchema(j.dump()));
}

// A bedding not written DIPDIR/DIP, or --overturned without one, is a usage
// error: nothing runs.
TEST(BackTiltRun, RefusesAMalformedBedding) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bedding", "090"},     {"--bedding", "090/"},   {"--bedding", "east/30"},
      {"--bedding", "400/30"},  {"--bedding", "090/95"}, {"--bedding", "090/-5"},
      {"--bedding", "090/30/x"}, {"--overturned"}};
  for (const std::vector<std::string>& c : cases) {
    const testrun::RunResult r = run(c);
    EXPECT_EQ(r.status, 2) << c.back() << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.front() == "--bedding" ? "--bedding" : "--overturned"), std::string::npos) << r.errors;
    EXPECT_FALSE(r.hasReport) << c.back();
  }
}

}  // namespace

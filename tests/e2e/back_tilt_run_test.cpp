// Back-tilting through the real program: `quenor run --bedding` on a site
// whose faults slipped before their beds were tilted recovers the stress of
// the beds' frame, gives the tilt test in JSON the schema accepts, and
// refuses a bedding not written DIPDIR/DIP. A fold whose limbs carry their
// own beddings (a table's bedding columns) tells faults that slipped before
// the folding from faults that slipped after it.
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

// The limbs of a fold: the west limb upright, the east one overturned.
const data::Bedding kWestLimb{265, 35, false}, kEastLimb{95, 70, true};

// A row of a rake table in whole degrees for a fault of downward normal N
// and hanging-wall slip S, followed by its bedding's columns.
std::string rakeRow(space::V3 n, space::V3 s, const data::Bedding& b) {
  if (n.z > 0) {
    n = -1.0 * n;
    s = -1.0 * s;
  }
  const double dipDirection = std::round(std::fmod(std::atan2(-n.x, -n.y) * 180.0 / kPi + 360.0, 360.0));
  const double dip = std::round(std::acos(-n.z) * 180.0 / kPi);
  // The slip in the plane of the rounded record: the rake from its strike
  // (right-hand rule), positive up the dip.
  const Vec3 plane = downwardNormal(dipDirection, dip);
  const Vec3 slip = unit({s.x - dot({s.x, s.y, s.z}, plane) * plane.x, s.y - dot({s.x, s.y, s.z}, plane) * plane.y,
                          s.z - dot({s.x, s.y, s.z}, plane) * plane.z});
  const double rake = std::round(std::atan2(-dot(slip, lineVector(dipDirection, dip)),
                                            dot(slip, lineVector(dipDirection - 90.0, 0.0))) * 180.0 / kPi);
  char row[128];
  std::snprintf(row, sizeof row, "%g,%g,%g,%g,%g,%s\n", std::fmod(dipDirection + 270.0, 360.0), dip, rake,
                b.dipDirection, b.dip, b.overturned ? "yes" : "");
  return row;
}

// A two-limb fold site as measured today, 20 faults on each limb. BEFORE:
// they slipped under the truth before the folding, and were folded with
// their limb; else they slipped under the truth in today's frame.
std::string foldSite(bool before) {
  Options o;
  o.count = 40;
  o.seed = 31;
  o.minDip = 20;
  o.maxDip = 80;
  std::string table = "strike,dip,rake,bedding_dip_direction,bedding_dip,overturned\n";
  const std::vector<FaultDatum> faults = generate(kTruth, o);
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const data::Bedding& b = i % 2 == 0 ? kWestLimb : kEastLimb;
    space::V3 n{faults[i].normal.x, faults[i].normal.y, faults[i].normal.z};
    space::V3 s{faults[i].slip.x, faults[i].slip.y, faults[i].slip.z};
    if (before) {
      n = data::tilt(n, b);
      s = data::tilt(s, b);
    }
    table += rakeRow(n, s, b);
  }
  return table;
}

testrun::RunResult runFold(bool before, std::vector<std::string> extra = {}) {
  testrun::RunSetup setup;
  setup.files = {{"fold.csv", foldSite(before)}};
  setup.args = {"run", "fold.csv", "-o", "report.txt", "--json", "out.json", "-q"};
  setup.args.insert(setup.args.end(), extra.begin(), extra.end());
  setup.deadline = std::chrono::seconds(300);
  return testrun::runQuenor(setup);
}

TEST(BackTiltRun, EachLimbByItsOwnBeddingTellsBeforeFromAfterTheFolding) {
  const testrun::RunResult folded = runFold(true);
  ASSERT_EQ(folded.status, 0) << folded.errors;
  const Json j = jsonOf(folded);
  // Each limb turned back with its own beds: the stress of the beds' frame.
  EXPECT_LT(lineAngle(j.at("result").at("sigma1"), kTruth.sigma1), 3.0);
  EXPECT_LT(lineAngle(j.at("result").at("sigma3"), kTruth.sigma3), 3.0);
  EXPECT_NEAR(j.at("result").at("R").get<double>(), kTruth.R, 0.05);
  const Json& t = j.at("tilt");
  EXPECT_TRUE(t.at("bedding").is_null());
  EXPECT_EQ(t.at("per_datum"), true);
  EXPECT_DOUBLE_EQ(t.at("misfit_after").get<double>(), j.at("result").at("misfit").get<double>());
  EXPECT_GT(t.at("misfit_before").get<double>(), 10.0 * t.at("misfit_after").get<double>());
  EXPECT_EQ(t.at("better"), "after");
  int warned = 0;
  for (const Json& w : j.at("warnings")) warned += w.at("code") == "back_tilted";
  EXPECT_EQ(warned, 1);
  if (testrun::schemaValidatorPresent()) EXPECT_TRUE(testrun::followsTheSchema(j.dump()));

  // Faults that slipped after the folding fit one stress as measured.
  const testrun::RunResult late = runFold(false);
  ASSERT_EQ(late.status, 0) << late.errors;
  const Json k = jsonOf(late);
  EXPECT_EQ(k.at("tilt").at("better"), "before");
  EXPECT_GT(k.at("tilt").at("misfit_after").get<double>(), 10.0 * k.at("tilt").at("misfit_before").get<double>());

  // A bedding for each datum and one for the site: refused, nothing run.
  const testrun::RunResult both = runFold(true, {"--bedding", "090/30"});
  EXPECT_EQ(both.status, 1) << both.errors;
  EXPECT_NE(both.errors.find("fold.csv: the table gives each datum its bedding (bedding columns), and --bedding the "
                             "site's: give one or the other"),
            std::string::npos)
      << both.errors;
  EXPECT_FALSE(both.hasReport);
}

}  // namespace

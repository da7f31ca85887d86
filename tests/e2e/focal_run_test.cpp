// Focal mechanisms through the real program: `quenor run --focal` on a
// catalogue drawn from a known tensor, each event given by either of its
// nodal planes at random, finds the tensor and takes the true fault plane of
// nearly every event; a catalogue of several stations runs one station with
// --station, and each in a batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fault_generator.hpp"
#include "quenor_process.hpp"
#include "quenor_run.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

Vec3 scaled(const Vec3& v, double k) { return {v.x * k, v.y * k, v.z * k}; }

// Strike (right-hand rule), dip and rake (Aki-Richards) of the plane of
// upward normal UP and hanging-wall slip SLIP, degrees.
std::string rakeRow(const Vec3& up, const Vec3& slip) {
  const double dip = std::acos(up.z) / kDeg;
  const double dipDirection = std::atan2(up.x, up.y) / kDeg;
  const double strike = std::fmod(dipDirection - 90.0 + 720.0, 360.0);
  const Vec3 along = lineVector(strike, 0.0), down = lineVector(strike + 90.0, dip);
  const double rake = std::atan2(-dot(slip, down), dot(slip, along)) / kDeg;
  char row[96];
  std::snprintf(row, sizeof row, "%.2f,%.2f,%.2f", strike, dip, rake);
  return row;
}

// The event of fault D given by one of its nodal planes, drawn by PICK:
// the fault's own, or the other (normal and slip exchanged).
std::string eventRow(const FaultDatum& d, Random& pick) {
  const Vec3 up = scaled(d.normal, -1.0);
  const double sign = d.slip.z < 0 ? -1.0 : 1.0;
  return pick.below(2) == 0 ? rakeRow(up, d.slip) : rakeRow(scaled(d.slip, sign), scaled(up, sign));
}

// Coulomb instability of a plane (unit normal N) under S for friction 0.6,
// from its normal and shear stress with sigma1 = 1, sigma3 = 0.
double instability(const Stress& s, const Vec3& n) {
  const Vec3 t{s.s[0][0] * n.x + s.s[0][1] * n.y + s.s[0][2] * n.z,
               s.s[1][0] * n.x + s.s[1][1] * n.y + s.s[1][2] * n.z,
               s.s[2][0] * n.x + s.s[2][1] * n.y + s.s[2][2] * n.z};
  const double normal = dot(t, n), shear = std::sqrt(std::max(0.0, dot(t, t) - normal * normal));
  const double mu = 0.6;
  return 2.0 * (shear + mu * (1.0 - normal)) / (mu + std::sqrt(1.0 + mu * mu));
}

Vec3 axisOf(const Json& block, const char* sigma) {
  const Json& v = block.at(sigma).at("vector");
  return {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()};
}

TEST(FocalRun, ACatalogueGivesItsTensorAndItsFaultPlanes) {
  // Oblique reverse faulting; earthquakes on planes near failure (I >= 0.9),
  // 5 degrees of noise on the slip.
  const Tensor truth{{120, 10}, {25, 30}, 0.4};
  const Stress stress = makeStress(truth);
  Options o;
  o.count = 1000;
  o.seed = 29;
  o.noiseDeg = 5;
  std::vector<FaultDatum> events;
  for (const FaultDatum& d : generate(truth, o))
    if (events.size() < 40 && instability(stress, d.normal) >= 0.9) events.push_back(d);
  ASSERT_EQ(events.size(), 40u);

  Random pick(7);
  std::string table = "strike,dip,rake,number\n";
  for (const FaultDatum& d : events) table += eventRow(d, pick) + "," + std::to_string(d.number) + "\n";
  testrun::RunSetup setup;
  setup.files = {{"events.csv", table}};
  setup.args = {"run", "events.csv", "--focal", "-o", "report.txt", "--json", "out.json", "-q"};
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  ASSERT_EQ(r.status, 0) << r.errors;
  const Json j = Json::parse(r.outputs.at("out.json"));
  EXPECT_LT(e2e::lineAngleDeg(axisOf(j.at("result"), "sigma1"), stress.a1), 5.0);
  EXPECT_LT(e2e::lineAngleDeg(axisOf(j.at("result"), "sigma3"), stress.a3), 5.0);

  // The records the run read (the report's and the JSON's) are the true
  // planes, to the rounding to whole degrees.
  const Json& data = j.at("data");
  ASSERT_EQ(data.size(), events.size());
  int onTruePlane = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Json& n = data[i].at("normal");
    const Vec3 normal{n.at(0).get<double>(), n.at(1).get<double>(), n.at(2).get<double>()};
    onTruePlane += e2e::lineAngleDeg(normal, events[i].normal) < 2.0;
  }
  EXPECT_GE(onTruePlane, 36) << r.errors;
  EXPECT_NE(r.report.find("FIN"), std::string::npos);
}

// Rows "strike,dip,rake,number,station" of COUNT events near failure under
// TRUTH, each given by either nodal plane at random; the station written on
// the first row only, as a notebook does.
std::string stationRows(const Tensor& truth, const std::string& station, int count, std::uint64_t seed) {
  const Stress stress = makeStress(truth);
  Options o;
  o.count = 1000;
  o.seed = seed;
  o.noiseDeg = 3;
  Random pick(seed + 1);
  std::string rows;
  int n = 0;
  for (const FaultDatum& d : generate(truth, o)) {
    if (n == count) break;
    if (instability(stress, d.normal) < 0.9) continue;
    ++n;
    rows += eventRow(d, pick) + "," + std::to_string(n) + "," + (n == 1 ? station : std::string()) + "\n";
  }
  return rows;
}

TEST(FocalRun, StationsOfOneCatalogueOneAtATimeAndInABatch) {
  const Tensor north{{120, 10}, {25, 30}, 0.4}, south{{10, 80}, {100, 5}, 0.5};
  const std::string table =
      "strike,dip,rake,number,station\n" + stationRows(north, "NORTH", 30, 41) + stationRows(south, "SOUTH", 30, 43);

  testrun::RunSetup one;
  one.files = {{"events.csv", table}};
  one.args = {"run", "events.csv", "--focal", "--station", "SOUTH", "--json", "out.json", "-q"};
  one.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(one);
  ASSERT_EQ(r.status, 0) << r.errors;
  const Json j = Json::parse(r.outputs.at("out.json"));
  EXPECT_EQ(j.at("site").at("station"), "SOUTH");
  ASSERT_EQ(j.at("data").size(), 30u);
  for (const Json& d : j.at("data")) EXPECT_TRUE(d.at("nodal_plane") == 1 || d.at("nodal_plane") == 2) << d;
  EXPECT_LT(e2e::lineAngleDeg(axisOf(j.at("result"), "sigma1"), makeStress(south).a1), 5.0);
  EXPECT_LT(e2e::lineAngleDeg(axisOf(j.at("result"), "sigma3"), makeStress(south).a3), 5.0);

  testrun::RunSetup many;
  many.files = {{"events.csv", table}};
  many.args = {"batch", "events.csv", "--focal", "--out", "o", "--json", "-q"};
  many.deadline = std::chrono::seconds(600);
  const testrun::RunResult b = testrun::runQuenor(many);
  ASSERT_EQ(b.status, 0) << b.errors;
  ASSERT_EQ(b.outputs.count("o/NORTH.json"), 1u) << b.errors;
  ASSERT_EQ(b.outputs.count("o/SOUTH.json"), 1u) << b.errors;
  const Json n = Json::parse(b.outputs.at("o/NORTH.json")), s = Json::parse(b.outputs.at("o/SOUTH.json"));
  // The batch's station is the station run alone, fault planes and all.
  EXPECT_EQ(s.at("result"), j.at("result"));
  for (std::size_t i = 0; i < j.at("data").size(); ++i)
    EXPECT_EQ(s.at("data")[i].at("nodal_plane"), j.at("data")[i].at("nodal_plane")) << i;
  EXPECT_EQ(n.at("site").at("station"), "NORTH");
  EXPECT_EQ(n.at("data").size(), 30u);
  EXPECT_LT(e2e::lineAngleDeg(axisOf(n.at("result"), "sigma1"), makeStress(north).a1), 5.0);
  EXPECT_LT(e2e::lineAngleDeg(axisOf(n.at("result"), "sigma3"), makeStress(north).a3), 5.0);
  const std::string& summary = b.outputs.at("o/summary.csv");
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 3) << summary;
}

// A table that is not one of focal mechanisms is refused before any run.
TEST(FocalRun, RefusesATableWithoutStrikeDipAndRake) {
  const struct {
    const char* table;
    const char* message;
  } cases[] = {
      {"dip_direction,dip,trend,plunge,sense\n225,43,215,43,N\n", "names the columns strike, dip and rake"},
      {"strike,dip,rake\n10,95,30\n", "events.csv:2: dip '95' is not a number from 0 to 90"},
      {"strike,dip,rake\n10,45,x\n", "events.csv:2: rake 'x' is not a number from -180 to 180"},
  };
  for (const auto& c : cases) {
    testrun::RunSetup setup;
    setup.files = {{"events.csv", c.table}};
    setup.args = {"run", "events.csv", "--focal", "-o", "report.txt"};
    const testrun::RunResult r = testrun::runQuenor(setup);
    EXPECT_EQ(r.status, 1) << c.table;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    EXPECT_FALSE(r.hasReport);
  }
}

}  // namespace

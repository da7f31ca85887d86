// Unknown senses of slip and weights through the real program: a table whose
// striations are partly or wholly lines without a sense, and a table that
// weighs its rows, run by `quenor run --json`.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fault_generator.hpp"
#include "json_schema.hpp"
#include "quenor_process.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace {

const Tensor kTruth{{40, 70}, {130, 0}, 0.35};

// 30 faults of the truth, 5 degrees of noise, as a trend-form table.
std::vector<std::string> tableLines() {
  Options o;
  o.count = 30;
  o.seed = 83;
  o.code = "FR";
  o.noiseDeg = 5;
  std::istringstream in(fieldTable(generate(kTruth, o), TableForm::Trend, ',', 0));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The table with the sense (fifth column) of the rows EVERY-th, and the
// rows ending with SUFFIX.
std::string table(int every, const std::string& header, const std::vector<std::string>& suffix = {}) {
  const std::vector<std::string> lines = tableLines();
  std::string text = lines.front() + header + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells;
    std::istringstream row(lines[i]);
    for (std::string c; std::getline(row, c, ',');) cells.push_back(c);
    if (every > 0 && i % static_cast<std::size_t>(every) == 0) cells.at(4) = "U";
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) line += (c ? "," : "") + cells[c];
    if (!suffix.empty()) line += "," + suffix[(i - 1) % suffix.size()];
    text += line + "\n";
  }
  return text;
}

struct SiteRun {
  testrun::RunResult r;
  Json j;
};

SiteRun run(const std::string& csv, std::vector<std::string> extra = {}, bool report = true) {
  testrun::RunSetup setup;
  setup.files = {{"site.csv", csv}};
  setup.args = {"run", "site.csv", "--json", "out.json", "-q"};
  if (report) setup.args.insert(setup.args.end(), {"-o", "report.txt"});
  setup.args.insert(setup.args.end(), extra.begin(), extra.end());
  setup.deadline = std::chrono::seconds(300);
  SiteRun out{testrun::runQuenor(setup), Json()};
  const auto it = out.r.outputs.find("out.json");
  if (it != out.r.outputs.end()) out.j = Json::parse(it->second);
  return out;
}

Vec3 vec(const Json& axis) {
  const Json& v = axis.at("vector");
  return {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()};
}

double lineAngle(const Vec3& a, const Vec3& b) {
  const double d = angleDeg(a, b);
  return std::min(d, 180.0 - d);
}

int warned(const Json& j, const std::string& code) {
  int n = 0;
  for (const Json& w : j.at("warnings")) n += w.at("code") == code;
  return n;
}

void followsTheSchema(const Json& j) {
  if (!testrun::schemaValidatorPresent()) return;
  EXPECT_TRUE(testrun::followsTheSchema(j.dump()));
}

TEST(FieldRealitiesRun, RowsOfUnknownSenseJoinTheAnswerAndLeaveTheReport) {
  const SiteRun known = run(table(0, ""));
  const SiteRun half = run(table(2, ""));
  ASSERT_EQ(known.r.status, 0) << known.r.errors;
  ASSERT_EQ(half.r.status, 0) << half.r.errors;
  EXPECT_EQ(warned(known.j, "sense_unknown_excluded"), 0);
  EXPECT_EQ(warned(half.j, "sense_unknown_excluded"), 1);
  EXPECT_TRUE(half.j.at("result_opposite").is_null());

  // Every row is in the answer's data, the lines marked; the answer moves
  // little and keeps its orientation (sigma1 stays sigma1).
  ASSERT_EQ(half.j.at("data").size(), 30u);
  int lines = 0;
  for (const Json& d : half.j.at("data")) lines += !d.at("sense_known").get<bool>();
  EXPECT_EQ(lines, 15);
  for (const char* k : {"sigma1", "sigma2", "sigma3"})
    EXPECT_LT(lineAngle(vec(half.j.at("result").at(k)), vec(known.j.at("result").at(k))), 5.0) << k;

  // The text report is that of the rows whose sense is known alone.
  std::string knownRows = tableLines().front() + "\n";
  const std::vector<std::string> lines2 = tableLines();
  for (std::size_t i = 1; i < lines2.size(); ++i)
    if (i % 2) knownRows += lines2[i] + "\n";
  const SiteRun alone = run(knownRows);
  ASSERT_EQ(alone.r.status, 0) << alone.r.errors;
  EXPECT_EQ(half.r.report, alone.r.report);
  followsTheSchema(half.j);
}

TEST(FieldRealitiesRun, WithoutAnyKnownSenseBothTensorsAreGiven) {
  const SiteRun none = run(table(1, ""), {}, false);
  ASSERT_EQ(none.r.status, 0) << none.r.errors;
  EXPECT_EQ(warned(none.j, "sense_needed"), 1);
  const Json& s = none.j.at("result");
  const Json& o = none.j.at("result_opposite");
  ASSERT_FALSE(o.is_null());
  EXPECT_NEAR(o.at("R").get<double>(), 1.0 - s.at("R").get<double>(), 1e-6);
  EXPECT_NEAR(o.at("misfit").get<double>(), s.at("misfit").get<double>(), 1e-9);
  EXPECT_LT(lineAngle(vec(o.at("sigma1")), vec(s.at("sigma3"))), 1e-3);
  EXPECT_LT(lineAngle(vec(o.at("sigma3")), vec(s.at("sigma1"))), 1e-3);
  // One of the two is the truth.
  const Vec3 truth1 = lineVector(kTruth.sigma1.azimuth, kTruth.sigma1.plunge);
  EXPECT_LT(std::min(lineAngle(vec(s.at("sigma1")), truth1), lineAngle(vec(o.at("sigma1")), truth1)), 5.0);
  followsTheSchema(none.j);

  // With -o there is no report to write: a failure, not a silent success.
  const SiteRun asked = run(table(1, ""));
  EXPECT_NE(asked.r.status, 0);
  EXPECT_FALSE(asked.r.hasReport);
}

TEST(FieldRealitiesRun, WeightsReachTheAnswerButNotTheReport) {
  const SiteRun plain = run(table(0, ""));
  const SiteRun weighted = run(table(0, ",weight", {"1", "2.5", "0.5", "4"}));
  const SiteRun ranked = run(table(0, ",quality", {"1", "2", "3", "4"}), {"--weight-by", "quality"});
  for (const SiteRun* r : {&plain, &weighted, &ranked}) ASSERT_EQ(r->r.status, 0) << r->r.errors;
  EXPECT_EQ(warned(plain.j, "weighted_data"), 0);
  EXPECT_EQ(warned(weighted.j, "weighted_data"), 1);
  EXPECT_EQ(warned(ranked.j, "weighted_data"), 1);
  EXPECT_EQ(weighted.j.at("data").at(1).at("weight"), 2.5);
  EXPECT_EQ(ranked.j.at("data").at(3).at("weight"), 0.25);
  EXPECT_EQ(plain.j.at("data").at(1).at("weight"), 1.0);
  // The four-stage search does not weigh: the same report.
  EXPECT_EQ(weighted.r.report, plain.r.report);
  // The answer does: another misfit, near the same tensor.
  EXPECT_NE(weighted.j.at("result").at("misfit"), plain.j.at("result").at("misfit"));
  EXPECT_LT(lineAngle(vec(weighted.j.at("result").at("sigma1")), vec(plain.j.at("result").at("sigma1"))), 10.0);
  followsTheSchema(weighted.j);
}

}  // namespace

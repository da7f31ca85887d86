// How far the answer can be trusted, through the real program: `quenor run
// --json` on data drawn from known tensors. Where the four-stage search stops
// early, the recommended tensor of the JSON result must still give the truth
// back; where the search already solves the data, the recommended tensor is
// the four-stage one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct JsonRun {
  int status = -1;
  std::string errors;
  std::string report;
  Json json;
};

JsonRun runJson(const std::string& parameters, const std::string& data,
                std::vector<std::string> extra = {}) {
  testrun::RunSetup setup;
  setup.files = {{"run.par", parameters}, {"run.dat", data}};
  setup.args = {"run", "run.par", "run.dat", "-o", "report.txt", "--json", "out.json"};
  setup.args.insert(setup.args.end(), extra.begin(), extra.end());
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  JsonRun out;
  out.status = r.status;
  out.errors = r.errors;
  out.report = r.report;
  const auto it = r.outputs.find("out.json");
  if (it != r.outputs.end()) out.json = Json::parse(it->second);
  const auto rep = r.outputs.find("report.txt");
  if (rep != r.outputs.end()) out.report = rep->second;
  return out;
}

// A real of the JSON as the single-precision value it was written from (the
// shortest decimal that reads back to it as a float, not as a double).
double asFloat(const Json& x) { return static_cast<double>(x.get<float>()); }

Vec3 vectorOf(const Json& v) { return {asFloat(v.at(0)), asFloat(v.at(1)), asFloat(v.at(2))}; }

Vec3 axisOf(const Json& block, int k) { return vectorOf(block.at("sigma" + std::to_string(k + 1)).at("vector")); }

// Largest angle between the axes of a tensor block and the truth (degrees).
double worstAxisDeg(const Json& block, const Stress& S) {
  const Vec3 truth[3] = {S.a1, S.a2, S.a3};
  double worst = 0;
  for (int k = 0; k < 3; ++k) worst = std::max(worst, e2e::lineAngleDeg(axisOf(block, k), truth[k]));
  return worst;
}

// The answer of a JSON result as the canonical tensor T = a1 a1^T + R a2 a2^T
// (sigma1 - sigma3 = 1), its axes turned by the rotation vector W (radians).
struct Answer {
  Vec3 a[3];
  double R = 0;
};
Vec3 turned(const Vec3& v, const Vec3& w) {
  const double t = std::sqrt(dot(w, w));
  if (t == 0) return v;
  const Vec3 u{w.x / t, w.y / t, w.z / t};
  const Vec3 c = cross(u, v);
  const double k = dot(u, v) * (1 - std::cos(t));
  return {std::cos(t) * v.x + std::sin(t) * c.x + k * u.x, std::cos(t) * v.y + std::sin(t) * c.y + k * u.y,
          std::cos(t) * v.z + std::sin(t) * c.z + k * u.z};
}
// The written sigma1 and sigma2 made orthonormal (they are rounded to single
// precision), sigma3 their cross product.
Answer answerOf(const Json& result, const Vec3& w = {0, 0, 0}) {
  Answer t;
  const Vec3 a1 = unit(axisOf(result, 0)), v2 = axisOf(result, 1);
  const double c = dot(a1, v2);
  const Vec3 a2 = unit({v2.x - c * a1.x, v2.y - c * a1.y, v2.z - c * a1.z});
  t.a[0] = turned(a1, w);
  t.a[1] = turned(a2, w);
  t.a[2] = cross(t.a[0], t.a[1]);
  t.R = asFloat(result.at("R"));
  return t;
}

// The deviation (radians) of a datum of the JSON under T, from the traction
// written out: tau = T n - (n . T n) n, its angle with the slip; a shear
// weaker than 0.01 of sigma1 - sigma3 fades to a right angle
// (docs/method.md).
double deviationUnder(const Answer& T, const Json& datum) {
  const Vec3 n = vectorOf(datum.at("normal"));
  const Vec3 s = vectorOf(datum.at("slip"));
  const double p1 = dot(T.a[0], n), p2 = dot(T.a[1], n);
  const Vec3 t{p1 * T.a[0].x + T.R * p2 * T.a[1].x, p1 * T.a[0].y + T.R * p2 * T.a[1].y,
               p1 * T.a[0].z + T.R * p2 * T.a[1].z};
  const double tn = dot(t, n);
  const Vec3 tau{t.x - tn * n.x, t.y - tn * n.y, t.z - tn * n.z};
  const double len = std::max(std::sqrt(dot(tau, tau)), 0.01);
  return std::acos(std::clamp(dot(s, tau) / len, -1.0, 1.0));
}

// The misfit of T: the sum of the IND smallest squared deviations.
double misfitUnder(const Answer& T, const Json& j) {
  std::vector<double> dev;
  for (const Json& d : j.at("data")) dev.push_back(deviationUnder(T, d));
  std::sort(dev.begin(), dev.end());
  double sum = 0;
  for (int i = 0; i < j.at("inputs").at("ind").get<int>(); ++i) sum += dev[static_cast<std::size_t>(i)] * dev[static_cast<std::size_t>(i)];
  return sum;
}

// Every datum of the JSON is described under the answer: its deviation is the
// angle under result's own vectors and R, kept marks the IND smallest, and
// result.misfit is their sum.
void expectDataDescribeTheAnswer(const Json& j) {
  const Json& result = j.at("result");
  const Answer T = answerOf(result);
  const int IND = j.at("inputs").at("ind").get<int>();
  std::vector<double> dev;
  for (const Json& d : j.at("data")) {
    const double mine = deviationUnder(T, d);
    // Compared by their cosines: the written vectors are unit to single
    // precision only, and an angle near 0 is ill-conditioned in its cosine.
    EXPECT_NEAR(std::cos(d.at("deviation_rad").get<double>()), std::cos(mine), 1e-6) << "datum " << d.at("number");
    dev.push_back(mine);
  }
  std::vector<double> sorted = dev;
  std::sort(sorted.begin(), sorted.end());
  const double bound = sorted[static_cast<std::size_t>(IND - 1)];
  int kept = 0;
  for (std::size_t i = 0; i < dev.size(); ++i) {
    const bool isKept = j.at("data")[i].at("kept").get<bool>();
    kept += isKept;
    if (std::fabs(dev[i] - bound) > 1e-6) {
      EXPECT_EQ(isKept, dev[i] < bound) << "datum " << i;
    }
  }
  EXPECT_EQ(kept, IND);
  EXPECT_EQ(j.at("data_kept").get<int>(), IND);
  const double misfit = misfitUnder(T, j);
  EXPECT_NEAR(result.at("misfit").get<double>(), misfit, 1e-5 * (1 + misfit));
}

}  // namespace

// A parameter of a test suite: named outside the file's anonymous namespace,
// the suite's classes derive from it.
struct Case {
  const char* name;
  Tensor truth;
  int count;
  std::uint64_t seed;
};

namespace {

std::string dataOf(const Case& c) {
  Options o;
  o.count = c.count;
  o.seed = c.seed;
  return dataFile(c.name, generate(c.truth, o));
}

Parameters randomStart() {
  Parameters p;
  p.iecho = 0;
  p.indx = 1;
  p.pourc = 100;
  p.ntir = 500;
  p.imp = 0;
  return p;
}

}  // namespace

// Noise-free sets on which the four-stage search stops early (an axis 8 to
// 50 degrees off, R low), found among oblique tensors with R from 0.06 to
// 0.12 and 20 to 40 data. The tensor {200/50, 020/40, R 0.06} with 20 data
// and seed 1 is left out: started at the truth, the four-stage search
// itself ends 1.35 degrees away, the whole degrees of its data allowing no
// better.
const Tensor kLow1{{120, 30}, {300, 60}, 0.1};
const Tensor kLow2{{330, 35}, {80, 25}, 0.12};
const Tensor kLow3{{200, 50}, {20, 40}, 0.06};

class EarlyStop : public ::testing::TestWithParam<Case> {};

TEST_P(EarlyStop, RecommendedTensorIsTheTruth) {
  const Case& c = GetParam();
  Parameters p = randomStart();
  if (c.count == 60) p.imp = 2;  // the recovery test's own case, with its tables
  const JsonRun run = runJson(parametersFile(p), dataOf(c));
  ASSERT_EQ(run.status, 0) << run.errors;
  const Stress S = makeStress(c.truth);
  const Json& result = run.json.at("result");
  // The case is what it claims: the report's tensor is off.
  EXPECT_GT(worstAxisDeg(run.json.at("four_stage"), S), 5.0) << "the four-stage search no longer stops early";
  EXPECT_EQ(result.at("source"), "verification search");
  EXPECT_LE(worstAxisDeg(result, S), 1.0);
  EXPECT_NEAR(result.at("R").get<double>(), c.truth.R, 0.02);
  EXPECT_LT(result.at("misfit").get<double>(), result.at("four_stage_misfit").get<double>());
  expectDataDescribeTheAnswer(run.json);
  // Standard error gives both tensors.
  EXPECT_NE(run.errors.find("the four-stage search stopped at sigma1"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("a verification search found sigma1"), std::string::npos) << run.errors;
}

// Where the verification search wins, every output of a batch gives its
// tensor: the summary line, summary.csv and index.html name the JSON
// result's axes, not the four-stage ones.
TEST(EarlyStopBatch, EveryOutputGivesTheAnswer) {
  Parameters p = randomStart();
  testrun::RunSetup setup;
  setup.files = {{"run.par", parametersFile(p)}, {"a.dat", dataOf(Case{"a_20_1", kLow1, 20, 1})}};
  setup.args = {"batch", "run.par", "a.dat", "--out", "o", "--json", "--html"};
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  ASSERT_EQ(r.status, 0) << r.errors;
  const Json j = Json::parse(r.outputs.at("o/a.json"));
  const Json& result = j.at("result");
  ASSERT_EQ(result.at("source"), "verification search");
  std::string axes;
  for (int k = 1; k <= 3; ++k) {
    const Json& a = result.at("sigma" + std::to_string(k));
    char text[32];
    std::snprintf(text, sizeof text, "%03ld/%02ld", std::lround(a.at("azimuth").get<double>()) % 360,
                  std::lround(a.at("plunge").get<double>()));
    axes += std::string(k > 1 ? ", " : "") + "sigma" + std::to_string(k) + " " + text;
    // The index's row holds the same line of each axis.
    EXPECT_NE(r.outputs.at("o/index.html").find(std::string("<td>") + text + "</td>"), std::string::npos) << text;
  }
  EXPECT_NE(r.errors.find("quenor: a.dat: " + axes + ", R "), std::string::npos) << r.errors;
  // summary.csv: the same numbers as the JSON result.
  const std::string csv = r.outputs.at("o/summary.csv");
  const std::string az1 = result.at("sigma1").at("azimuth").dump();
  EXPECT_NE(csv.find("," + az1 + ","), std::string::npos) << csv << " has no " << az1;
  EXPECT_EQ(csv.find("," + j.at("four_stage").at("sigma1").at("azimuth").dump() + ","), std::string::npos) << csv;
}

INSTANTIATE_TEST_SUITE_P(
    NoiseFreeLowR, EarlyStop,
    ::testing::Values(Case{"a_20_1", kLow1, 20, 1}, Case{"a_20_2", kLow1, 20, 2}, Case{"a_20_4", kLow1, 20, 4},
                      Case{"a_30_3", kLow1, 30, 3}, Case{"a_30_4", kLow1, 30, 4}, Case{"a_40_1", kLow1, 40, 1},
                      Case{"a_40_2", kLow1, 40, 2}, Case{"a_40_4", kLow1, 40, 4}, Case{"b_20_1", kLow2, 20, 1},
                      Case{"b_20_3", kLow2, 20, 3}, Case{"b_20_4", kLow2, 20, 4}, Case{"b_30_1", kLow2, 30, 1},
                      Case{"b_30_2", kLow2, 30, 2}, Case{"b_30_4", kLow2, 30, 4}, Case{"b_40_1", kLow2, 40, 1},
                      Case{"b_40_2", kLow2, 40, 2}, Case{"b_40_4", kLow2, 40, 4}, Case{"c_30_1", kLow3, 30, 1},
                      Case{"c_30_3", kLow3, 30, 3},
                      // The recovery test's known limit (recovery_test.cpp), 60 data.
                      Case{"oblique_R01", kLow1, 60, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets the four-stage search solves: the recommended tensor is the report's
// (to 0.1 degree and 0.002 of R, whichever search it is credited to).
struct SolvedCase {
  const char* name;
  Tensor truth;
  int count;
  double noise;
  int pourc;
  std::uint64_t seed;
};

class Solved : public ::testing::TestWithParam<SolvedCase> {};

TEST_P(Solved, RecommendedTensorIsTheFourStageOne) {
  const SolvedCase& c = GetParam();
  Options o;
  o.count = c.count;
  o.seed = c.seed;
  o.noiseDeg = c.noise;
  Parameters p = randomStart();
  p.pourc = c.pourc;
  const JsonRun run = runJson(parametersFile(p), dataFile(c.name, generate(c.truth, o)));
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json& result = run.json.at("result");
  const Json& four = run.json.at("four_stage");
  for (int k = 0; k < 3; ++k) EXPECT_LE(e2e::lineAngleDeg(axisOf(result, k), axisOf(four, k)), 0.1) << k;
  EXPECT_NEAR(result.at("R").get<double>(), four.at("R").get<double>(), 0.002);
  EXPECT_EQ(run.errors.find("four-stage search stopped"), std::string::npos) << run.errors;
  EXPECT_TRUE(run.json.at("alternatives").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Solved,
    ::testing::Values(SolvedCase{"normal", {{250, 82}, {340, 0}, 0.3}, 40, 0, 100, 11},
                      SolvedCase{"reverse_noisy", {{20, 15}, {200, 75}, 0.6}, 60, 4, 100, 12},
                      SolvedCase{"strike_slip_outliers", {{35, 6}, {125, 0}, 0.5}, 50, 2, 90, 13},
                      SolvedCase{"oblique_R008", {{60, 40}, {200, 42}, 0.08}, 30, 0, 100, 2},
                      SolvedCase{"oblique_R014", {{10, 25}, {130, 45}, 0.14}, 40, 0, 100, 1},
                      SolvedCase{"oblique_R09_noisy", {{75, 50}, {200, 25}, 0.9}, 80, 3, 100, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// Data that cannot decide: each set raises its warning, on standard error
// and in the JSON's warnings (data file, no line).
struct UndecidedCase {
  const char* name;
  std::string data;
  int pourc;
  const char* warning;  // a piece of the message
  const char* code;     // its code in the JSON
  std::vector<std::string> axes;  // the axes it names
};

std::vector<FaultDatum> generated(const Tensor& t, int count, double noise, std::uint64_t seed) {
  Options o;
  o.count = count;
  o.seed = seed;
  o.noiseDeg = noise;
  return generate(t, o);
}

// Planes whose normals lie within 15 degrees of one direction.
std::vector<FaultDatum> alikePlanes() {
  std::vector<FaultDatum> near;
  const Vec3 mean = lineVector(160, 40);
  for (const FaultDatum& d : generated({{250, 70}, {340, 0}, 0.4}, 600, 2, 3)) {
    const double a = angleDeg(d.normal, mean);
    if ((a < 15 || a > 165) && near.size() < 25) near.push_back(d);
  }
  return near;
}

// Two stress states, 20 data each; the misfit keeps the best half: either
// tensor explains its own half.
std::vector<FaultDatum> twoPhases() {
  auto a = generated({{250, 82}, {340, 0}, 0.3}, 20, 2, 3);
  Options o;
  o.count = 20;
  o.seed = 13;
  o.noiseDeg = 2;
  o.firstNumber = 21;
  const auto b = generate({{35, 6}, {125, 0}, 0.5}, o);
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Undecided, EachSetRaisesItsWarning) {
  const UndecidedCase cases[] = {
      {"six data", dataFile("SIX", generated({{250, 82}, {340, 0}, 0.3}, 6, 0, 1)), 100,
       "only 6 data are kept in the misfit: fewer than 8", "few_data", {}},
      {"R near 1", dataFile("R1", generated({{250, 70}, {340, 0}, 0.97}, 30, 5, 3)), 100,
       "reaches 1: sigma1 and sigma2 may be equal, and the azimuths of sigma1 and sigma2 are then not determined",
       "R_reaches_1", {"sigma1", "sigma2"}},
      {"sigma2 and 3 spread", dataFile("R0", generated({{250, 70}, {340, 0}, 0.03}, 30, 5, 2)), 100,
       "the 95 % cone (linearised) is wider than 30 deg for sigma2", "wide_cone", {"sigma2"}},
      {"sigma2 and 3 loose", dataFile("LOOSE", generated({{250, 70}, {340, 0}, 0.4}, 20, 10, 5)), 100,
       "is wider than 10 deg for sigma2", "imprecise_axes", {"sigma2"}},
      {"planes alike", dataFile("ALIKE", alikePlanes()), 100, "the planes of the kept data are too alike",
       "planes_alike", {"sigma1", "sigma2", "sigma3"}},
      {"two stress states", dataFile("TWO", twoPhases()), 50,
       "the data do not decide between them for sigma1, sigma2, sigma3", "alternative_minimum",
       {"sigma1", "sigma2", "sigma3"}},
  };
  for (const UndecidedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Parameters p = randomStart();
    p.pourc = c.pourc;
    const JsonRun run = runJson(parametersFile(p), c.data, {"--bootstrap", "100"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::size_t at = run.errors.find(c.warning);
    ASSERT_NE(at, std::string::npos) << run.errors;
    const std::size_t line = run.errors.rfind('\n', at) + 1;  // 0 on the first line
    EXPECT_EQ(run.errors.compare(line, 17, "quenor: run.dat: "), 0) << run.errors;
    bool inJson = false;
    for (const Json& w : run.json.at("warnings")) {
      if (w.at("message").get<std::string>().find(c.warning) != std::string::npos) {
        inJson = true;
        EXPECT_EQ(w.at("file"), "run.dat");
        EXPECT_TRUE(w.at("line").is_null());
        EXPECT_EQ(w.at("code"), c.code);
        EXPECT_EQ(w.at("axes").get<std::vector<std::string>>(), c.axes);
      }
    }
    EXPECT_TRUE(inJson);
  }
}

TEST(Undecided, AnotherMinimumAsGoodIsListed) {
  Parameters p = randomStart();
  p.pourc = 50;
  const JsonRun run = runJson(parametersFile(p), dataFile("TWO", twoPhases()));
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json& alternatives = run.json.at("alternatives");
  ASSERT_FALSE(alternatives.empty());
  const double best = run.json.at("result").at("misfit").get<double>();
  // One state is normal faulting, the other strike slip: sigma 1 turns by
  // about 80 degrees between them.
  const Json& a = alternatives.at(0);
  EXPECT_GE(a.at("misfit").get<double>(), best);
  EXPECT_GT(a.at("axis_angles_deg").at("sigma1").get<double>(), 60.0);
  const std::string regimes = run.json.at("result").at("regime").get<std::string>() + " " +
                              a.at("regime").get<std::string>();
  EXPECT_NE(regimes.find("normal"), std::string::npos) << regimes;
  EXPECT_NE(regimes.find("strike-slip"), std::string::npos) << regimes;
}

// The bootstrap in the JSON: its shape (the schema), the same numbers from
// the same seed, other numbers from another; a line of summary on standard
// error; and nothing of it in the text report.
TEST(Bootstrap, JsonFollowsTheSchemaAndTheSeed) {
  const Case c{"NORMAL", {{250, 82}, {340, 0}, 0.3}, 30, 21};
  Options o;
  o.count = 30;
  o.seed = 21;
  o.noiseDeg = 4;
  const std::string data = dataFile("NORMAL", generate(c.truth, o));
  const std::string params = parametersFile(randomStart());
  const JsonRun plain = runJson(params, data);
  const JsonRun first = runJson(params, data, {"--bootstrap", "150", "--seed", "5"});
  const JsonRun again = runJson(params, data, {"--bootstrap", "150", "--seed", "5"});
  const JsonRun other = runJson(params, data, {"--bootstrap", "150", "--seed", "6"});
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_TRUE(plain.json.at("bootstrap").is_null());
  const Json& b = first.json.at("bootstrap");
  ASSERT_TRUE(b.is_object());
  EXPECT_EQ(b.at("resamples"), 150);
  EXPECT_EQ(b.at("seed"), 5);
  EXPECT_EQ(b.at("samples").size(), 150u);
  EXPECT_EQ(b, again.json.at("bootstrap"));
  EXPECT_NE(b.at("samples"), other.json.at("bootstrap").at("samples"));
  for (const char* s : {"sigma1", "sigma2", "sigma3"}) {
    const double c68 = b.at("axes").at(s).at("cone68_deg").get<double>();
    EXPECT_GT(c68, 0.0);
    EXPECT_LE(c68, b.at("axes").at(s).at("cone95_deg").get<double>());
  }
  const double R = first.json.at("result").at("R").get<double>();
  EXPECT_LE(b.at("R95").at(0).get<double>(), R);
  EXPECT_GE(b.at("R95").at(1).get<double>(), R);
  EXPECT_NE(first.errors.find("quenor: bootstrap of 150 resamples (seed 5) of 30 data: sigma1 within "),
            std::string::npos)
      << first.errors;
  // The text report is the same with or without the bootstrap.
  EXPECT_FALSE(plain.report.empty());
  EXPECT_TRUE(first.report == plain.report);

  if (!testrun::schemaValidatorPresent()) GTEST_SKIP() << "no jsonschema module for /usr/bin/python3";
  EXPECT_TRUE(testrun::followsTheSchema(first.json.dump()));
}

// A plane whose pole is sigma3 of the truth carries almost no shear near the
// answer: the answer's misfit is still that of the vectors it writes, and a
// turn of a millionth of a radian changes it by under 1 %.
TEST(WeakShear, APoleOnSigma3LeavesTheMisfitSteady) {
  const Tensor truth{{250, 82}, {340, 0}, 0.3};
  Options o;
  o.count = 30;
  o.seed = 5;
  o.noiseDeg = 3;
  std::vector<FaultDatum> data = generate(truth, o);
  // A vertical plane striking 070, its pole sigma3 (340/00), striation pitch 45.
  FaultDatum d = data.front();
  d.strike = 70;
  d.dip = 90;
  d.dipQuadrant = 'N';
  d.form = Form::Pitch;
  d.pitch = 45;
  d.pitchEnd = 'E';
  d.sense = 'D';
  d.number = 99;
  data.push_back(d);
  Parameters p = randomStart();
  const JsonRun run = runJson(parametersFile(p), dataFile("pole on sigma3", data));
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json& result = run.json.at("result");
  expectDataDescribeTheAnswer(run.json);
  const double claimed = result.at("misfit").get<double>();
  for (const Vec3& w : {Vec3{1e-6, 0, 0}, Vec3{0, 1e-6, 0}, Vec3{0, 0, 1e-6}}) {
    EXPECT_LT(std::fabs(misfitUnder(answerOf(result, w), run.json) - claimed), 0.01 * claimed);
  }
  EXPECT_EQ(run.json.at("data").back().at("number"), 99);
}

// Same inputs, same report; ISEED moves the random draws of stage 1 along the
// generator's fixed sequence but leaves a well-constrained result in place.
#include <gtest/gtest.h>

#include <string>

#include "fault_generator.hpp"
#include "quenor_run.hpp"

using namespace faultgen;

namespace {

// Builds the data file from a tensor with the given count, noise, outlier share and seed under one
// fixed title, so the same arguments always give the same text.
std::string dataOf(const Tensor& t, int count, double noise, double outliers, std::uint64_t seed) {
  Options o;
  o.count = count;
  o.seed = seed;
  o.noiseDeg = noise;
  o.outlierShare = outliers;
  return dataFile("DETERMINISME", generate(t, o));
}

// Each case runs twice on the same files, and the two reports must match byte for byte. The run
// must also reach the FIN marker, so two identical early stops do not pass.
TEST(SameInputs, GiveByteIdenticalReports) {
  struct Case {
    const char* what;
    Parameters p;
    std::string data;
  };
  Parameters random;  // every section of the report: trace, tables, histograms
  random.indx = 1;
  random.pourc = 80;
  random.ntir = 300;
  random.iseed = 0;
  random.imp = 2;
  Parameters imposed;  // minimiser trace, no stage 1
  imposed.isel = 0;
  // With isel 0 this list is written before the 999 that closes it, and the run starts from the
  // imposed axes below instead of stage 1.
  imposed.list = {3, 8};
  imposed.indx = 5;
  imposed.imp = 1;
  imposed.iseed = 5;
  imposed.axes = PrincipalAxes{30, 5, 120, 0, 0.5};
  const Case cases[] = {
      {"random start", random, dataOf({{250, 82}, {340, 0}, 0.3}, 40, 3, 0.1, 7)},
      {"imposed start", imposed, dataOf({{35, 6}, {125, 0}, 0.4}, 60, 2, 0, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::Run first = e2e::runQuenor(parametersFile(c.p), c.data);
    const e2e::Run second = e2e::runQuenor(parametersFile(c.p), c.data);
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(second.status, 0) << second.errors;
    ASSERT_NE(first.report.find("*  FIN  *"), std::string::npos) << "the run did not reach its end";
    EXPECT_TRUE(first.report == second.report) << "the two reports differ";
  }
}

TEST(Iseed, ChangesTheDrawsButNotAWellConstrainedResult) {
  // The axes are 20/15 and 200/75, which are perpendicular. With 120 data, no noise and no
  // outliers, the answer is well constrained.
  const Tensor truth{{20, 15}, {200, 75}, 0.6};
  const std::string data = dataOf(truth, 120, 0, 0, 9);
  Parameters p;
  p.iecho = 0;
  p.indx = 1;
  p.ntir = 300;

  p.iseed = 0;
  const e2e::Run base = e2e::runQuenor(parametersFile(p), data);
  ASSERT_EQ(base.status, 0) << base.errors;
  const e2e::Results ref = e2e::lastResults(base.report);
  ASSERT_TRUE(ref.found);
  // This report line stands for stage 1's best draw. A different seed must change it, while the
  // final result stays put.
  const std::string refDraw = e2e::lineWith(base.report, "NBRE DE DONNEES");
  ASSERT_FALSE(refDraw.empty());

  // Every seed, the large one included, must keep each axis within 0.5 degrees and R within 0.01
  // of the ISEED 0 result.
  for (int iseed : {1, 37, 100000}) {
    SCOPED_TRACE("ISEED " + std::to_string(iseed));
    p.iseed = iseed;
    const e2e::Run run = e2e::runQuenor(parametersFile(p), data);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Another best draw of stage 1...
    EXPECT_NE(e2e::lineWith(run.report, "NBRE DE DONNEES"), refDraw);
    // ...and the same tensor at the end.
    const e2e::Results r = e2e::lastResults(run.report);
    ASSERT_TRUE(r.found);
    for (int k = 0; k < 3; ++k)
      EXPECT_LE(e2e::lineAngleDeg(e2e::axisVector(r.axis[k]), e2e::axisVector(ref.axis[k])), 0.5)
          << "SIGMA(" << k + 1 << ")";
    EXPECT_NEAR(r.R(), ref.R(), 0.01);
  }
}

}  // namespace

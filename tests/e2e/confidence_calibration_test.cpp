// Do the confidence's 68 % and 95 % cones and intervals hold the truth that
// often? Synthetic sets drawn from known tensors (uniformly random
// orientations, R 0.05 to 0.95, 10 to 100 data, 5 or 10 degrees of striation
// noise), without and with outliers, trimmed (POURC 90) and not (POURC 100,
// which keeps the outliers), run through `quenor run --json` without the
// bootstrap: 60-76 % of the axes in the 68 % cones and 90-98 % in the 95 %
// ones, over the four designs.
//
// The warnings: of the sets of 20 data or more whose answer misses an axis
// by more than 10 degrees though the truth fits no better, at least 85 %
// name every missed axis (95 % over 1,200 sets); of those the data decide
// (the truth's own cones within 8 degrees) whose answer is right, where the
// misfit has no outliers or trims them, at most 5 % carry one (1.8 %).
//
// With the bootstrap the confidence is the same: its percentile cones are
// not (docs/method.md), and stay in the bootstrap block.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "confidence_sets.hpp"
#include "fault_generator.hpp"
#include "quenor_process.hpp"

namespace {

e2e::Coverage measured(double outliers, int pourc) {
  e2e::SetDesign d;
  d.name = (outliers > 0 ? "10 % outliers" : "no outliers") + std::string(", POURC ") + std::to_string(pourc);
  d.sets = 40;
  d.outlierShare = outliers;
  d.pourc = pourc;
  d.seed = 31 + static_cast<std::uint64_t>(pourc) + (outliers > 0 ? 1000 : 0);
  const e2e::Coverage c = e2e::measureConfidence(d);
  std::printf("%s: axes %.0f %% / %.0f %%, R %.0f %% / %.0f %% (68 / 95), %d failed\n", d.name.c_str(),
              100 * c.axes68.value(), 100 * c.axes95.value(), 100 * c.R68.value(), 100 * c.R95.value(), c.failed);
  return c;
}

}  // namespace

TEST(Confidence, ConesHoldTheTruthAsOftenAsTheySay) {
  e2e::Share axes68, axes95, R68, R95, missesWarned, falseAlarms;
  for (const auto& [outliers, pourc] :
       {std::pair{0.0, 90}, std::pair{0.0, 100}, std::pair{0.1, 90}, std::pair{0.1, 100}}) {
    const e2e::Coverage c = measured(outliers, pourc);
    EXPECT_EQ(c.failed, 0);
    for (auto [into, from] : {std::pair{&axes68, &c.axes68}, std::pair{&axes95, &c.axes95},
                              std::pair{&R68, &c.R68}, std::pair{&R95, &c.R95},
                              std::pair{&missesWarned, &c.missesWarned}}) {
      into->held += from->held;
      into->total += from->total;
    }
    // False alarms where the misfit keeps no outliers: a kept outlier's pull
    // is rightly warned of.
    if (outliers == 0.0 || pourc < 100) {
      falseAlarms.held += c.falseAlarms.held;
      falseAlarms.total += c.falseAlarms.total;
    }
  }
  EXPECT_GE(axes68.value(), 0.60);
  EXPECT_LE(axes68.value(), 0.76);
  EXPECT_GE(axes95.value(), 0.90);
  EXPECT_LE(axes95.value(), 0.98);
  EXPECT_GE(R68.value(), 0.58);
  EXPECT_LE(R68.value(), 0.80);
  EXPECT_GE(R95.value(), 0.88);

  std::printf("misses named %d of %d, false alarms %d of %d\n", missesWarned.held, missesWarned.total,
              falseAlarms.held, falseAlarms.total);
  EXPECT_GE(missesWarned.value(), 0.85);
  EXPECT_LE(falseAlarms.value(), 0.05);
}

// A bootstrap leaves the confidence as it is, kept outliers and all; its own
// cones are in its block.
TEST(Confidence, IsTheSameWithTheBootstrap) {
  faultgen::Options o;
  o.count = 40;
  o.noiseDeg = 10;
  o.outlierShare = 0.1;
  o.seed = 5;
  faultgen::Parameters p;
  p.iecho = 0;
  p.ntir = 300;
  p.pourc = 100;
  const std::string data =
      faultgen::dataFile("BOOTSTRAP", faultgen::generate({{250, 82}, {340, 0}, 0.3}, o));
  const auto json = [&](bool bootstrap) {
    testrun::RunSetup setup;
    setup.files = {{"run.par", faultgen::parametersFile(p)}, {"run.dat", data}};
    setup.args = {"run", "run.par", "run.dat", "-o", "report.txt", "--json", "out.json", "-q"};
    if (bootstrap) setup.args.insert(setup.args.end(), {"--bootstrap", "50"});
    const testrun::RunResult r = testrun::runQuenor(setup);
    EXPECT_EQ(r.status, 0);
    const auto it = r.outputs.find("out.json");
    return it == r.outputs.end() ? nlohmann::json() : nlohmann::json::parse(it->second);
  };
  const nlohmann::json plain = json(false), resampled = json(true);
  ASSERT_FALSE(plain.is_null());
  ASSERT_FALSE(resampled.is_null());
  EXPECT_EQ(resampled.at("confidence").at("method"), "linearised");
  EXPECT_GT(resampled.at("confidence").at("pulling_data").get<int>(), 0);
  EXPECT_EQ(resampled.at("confidence"), plain.at("confidence"));
  EXPECT_EQ(resampled.at("bootstrap").at("resamples"), 50);
}

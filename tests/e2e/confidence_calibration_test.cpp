// Do the confidence's 68 % and 95 % cones and intervals hold the truth that
// often? Synthetic sets drawn from known tensors (uniformly random
// orientations, R 0.05 to 0.95, 10 to 100 data, 5 or 10 degrees of striation
// noise), without and with outliers, trimmed (POURC 90) and not, run through
// `quenor run --json` without the bootstrap. The designs whose misfit leaves
// the outliers out, or has none, must hold 60-76 % of the axes in the 68 %
// cones and 90-98 % in the 95 % ones; the design whose misfit keeps 10 % of
// outliers is printed, and must hold at least 50 % and 80 %.
//
// The warnings: of the sets of 20 data or more whose answer misses an axis
// by more than 10 degrees though the truth fits no better, at least 85 %
// name every missed axis (95 % over 1,200 sets); of those the data decide
// (the truth's own cones within 8 degrees) whose answer is right, where the
// misfit has no outliers or trims them, at most 5 % carry one (1.8 %).
#include <gtest/gtest.h>

#include <cstdio>

#include "confidence_sets.hpp"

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
  for (const auto& [outliers, pourc] : {std::pair{0.0, 90}, std::pair{0.0, 100}, std::pair{0.1, 90}}) {
    const e2e::Coverage c = measured(outliers, pourc);
    EXPECT_EQ(c.failed, 0);
    for (auto [into, from] : {std::pair{&axes68, &c.axes68}, std::pair{&axes95, &c.axes95},
                              std::pair{&R68, &c.R68}, std::pair{&R95, &c.R95},
                              std::pair{&missesWarned, &c.missesWarned}, std::pair{&falseAlarms, &c.falseAlarms}}) {
      into->held += from->held;
      into->total += from->total;
    }
  }
  EXPECT_GE(axes68.value(), 0.60);
  EXPECT_LE(axes68.value(), 0.76);
  EXPECT_GE(axes95.value(), 0.90);
  EXPECT_LE(axes95.value(), 0.98);
  EXPECT_GE(R68.value(), 0.58);
  EXPECT_LE(R68.value(), 0.80);
  EXPECT_GE(R95.value(), 0.88);

  const e2e::Coverage kept = measured(0.1, 100);
  EXPECT_GE(kept.axes68.value(), 0.50);
  EXPECT_GE(kept.axes95.value(), 0.80);

  missesWarned.held += kept.missesWarned.held;
  missesWarned.total += kept.missesWarned.total;
  std::printf("misses named %d of %d, false alarms %d of %d\n", missesWarned.held, missesWarned.total,
              falseAlarms.held, falseAlarms.total);
  EXPECT_GE(missesWarned.value(), 0.85);
  EXPECT_LE(falseAlarms.value(), 0.05);
}

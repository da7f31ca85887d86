// Prints how well the confidence holds over the four designs (without and
// with 10 % outliers, POURC 90 and 100), built and run by hand:
//   cmake --build build --target measure_confidence
//   build/tests/e2e/measure_confidence [SETS [RESAMPLES [MIN_DATA MAX_DATA]]]
#include <cstdio>
#include <cstdlib>

#include "confidence_sets.hpp"

int main(int argc, char** argv) {
  // std::atoi gives 0 for non-numeric text; the defaults are 40 sets, 0 resamples and 10 to 100
  // data per set.
  const int sets = argc > 1 ? std::atoi(argv[1]) : 40;
  const int resamples = argc > 2 ? std::atoi(argv[2]) : 0;
  const int minData = argc > 3 ? std::atoi(argv[3]) : 10;
  const int maxData = argc > 4 ? std::atoi(argv[4]) : 100;
  std::printf("| design | sets | axes in 68 %% cones | in 95 %% cones | R in 68 %% | R in 95 %% | misses warned | false alarms (decided) | (R 0.15-0.85) | 95 %% cones undetermined | median 95 %% cone |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  // Four designs: outlier share 0 and 0.1 crossed with POURC 90 and 100.
  for (double outliers : {0.0, 0.1}) {
    for (int pourc : {90, 100}) {
      e2e::SetDesign d;
      d.name = (outliers > 0 ? "10 % outliers" : "no outliers") + std::string(", POURC ") + std::to_string(pourc);
      d.sets = sets;
      d.outlierShare = outliers;
      d.pourc = pourc;
      d.bootstrap = resamples;
      d.minData = minData;
      d.maxData = maxData;
      // A distinct seed per design: 97, 107, 1097 and 1107.
      d.seed = 7 + static_cast<std::uint64_t>(pourc) + (outliers > 0 ? 1000 : 0);
      const e2e::Coverage c = e2e::measureConfidence(d);
      // Shares are printed as whole percents, and counted results as held of total.
      std::printf("| %s | %d (%d failed) | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %d of %d | %d of %d | %d of %d | %.0f %% | %.1f |\n", d.name.c_str(),
                  c.runs, c.failed, 100 * c.axes68.value(), 100 * c.axes95.value(), 100 * c.R68.value(),
                  100 * c.R95.value(), c.missesWarned.held, c.missesWarned.total, c.falseAlarms.held,
                  c.falseAlarms.total, c.alarmsMidR.held, c.alarmsMidR.total, 100 * c.undetermined.value(), c.medianCone95);
      // A second row for the same design lists the misses-warned and false-alarm counts in the
      // order c.missesAt and c.alarmsAt hold them.
      std::printf("|   wide-cone threshold 10/15/20/30 deg: misses warned");
      for (const e2e::Share& m : c.missesAt) std::printf(" %d/%d", m.held, m.total);
      std::printf(", false alarms");
      for (const e2e::Share& m : c.alarmsAt) std::printf(" %d/%d", m.held, m.total);
      std::printf(" |\n");
      // Flushed so each design's rows appear as soon as they are measured, before the next, slower
      // design starts.
      std::fflush(stdout);
    }
  }
}

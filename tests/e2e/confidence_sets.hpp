// How well the confidence of the answer holds, measured over synthetic sets
// drawn from known tensors by the test-side generator and run through
// `quenor run --json`: the share of true axes inside the 68 % and 95 % cones
// and of true R inside the intervals, and how the warnings that the data do
// not decide match the axes the answer actually misses.
#pragma once

#include <cstdint>
#include <string>

namespace e2e {

struct SetDesign {
  std::string name;
  int sets = 40;
  int minData = 10, maxData = 100;
  double minR = 0.05, maxR = 0.95;
  double noiseDeg[2] = {5, 10};  // each set takes one of the two
  double outlierShare = 0;
  int pourc = 90;
  int bootstrap = 0;  // resamples; 0: the confidence without the bootstrap
  std::uint64_t seed = 1;
};

struct Share {
  int held = 0, total = 0;
  void add(bool h) {
    held += h ? 1 : 0;
    ++total;
  }
  double value() const { return total ? static_cast<double>(held) / total : 0; }
};

struct Coverage {
  int runs = 0, failed = 0;
  Share axes68, axes95, R68, R95;
  Share undetermined;  // 95 % cones undetermined (wider than 90 degrees)
  double medianCone95 = 0;  // of the determined ones, degrees
  // The same two shares had the wide-cone warning fired above each of these
  // 95 % cones (degrees) instead of the program's threshold.
  static constexpr double kThresholds[4] = {10, 15, 20, 30};
  Share missesAt[4], alarmsAt[4];
  // Sets of 20 data or more whose answer misses an axis by more than 10
  // degrees though the truth fits no better: those whose warnings name every
  // missed axis.
  Share missesWarned;
  // Sets whose answer has every axis within 10 degrees (20 data or more)
  // and that the data decide: those that carry a warning naming an axis.
  // Decided: the truth's own 95 % cones (the linearised confidence about the
  // true tensor over the true inliers, as an analyst who knew both would
  // state it) are all within 8 degrees, a margin below the 10 degrees of a
  // miss for the noise of any estimate of the cones.
  Share falseAlarms;
  // The same over the sets with R between 0.15 and 0.85 whatever their
  // cones (a looser sense of "decided": it holds sets of 20 data with 10
  // degrees of noise whose axes the data fix only to 15 degrees).
  Share alarmsMidR;
};

Coverage measureConfidence(const SetDesign& d);

}  // namespace e2e

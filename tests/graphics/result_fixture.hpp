#pragma once
// A run's result filled from a known tensor and generated faults, for the
// pictures' tests: deviations computed here in double from the generator's
// vectors, not by the program's search.
#include <string>

#include "fault_generator.hpp"
#include "shared/run_result.hpp"

namespace graphics_test {

struct ResultSpec {
  faultgen::Tensor tensor;
  faultgen::Options options;
  int pourc = 80;
  bool nearest = true;  // IMP 2: every datum has its nearest tensor
  std::string title = "SITE A - NORMAL FAULTS";
};

RunResult makeResult(const ResultSpec& spec);

// The example "normal" of the examples folder: sigma1 250/82, sigma3 340/00,
// R 0.30, 30 data, 2 degrees of noise, 3 outliers, POURC 80, IMP 2.
ResultSpec normalExample();

}  // namespace graphics_test

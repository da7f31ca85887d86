#pragma once
// The recipe of the bundled example "normal" (examples/normal.*), written once
// for the program that draws the examples and for the fixtures that rebuild
// its result without running the program.
#include "fault_generator.hpp"

namespace faultgen {

inline constexpr const char* NORMAL_EXAMPLE_TITLE = "SITE A - FAILLES NORMALES (EXEMPLE SYNTHETIQUE, 30 MESURES)";

// sigma1 250/82, sigma3 340/00, R 0.30.
inline Tensor normalExampleTensor() { return {{250, 82}, {340, 0}, 0.3}; }

// 30 data dipping 35 to 80 degrees, 2 degrees of noise, a tenth outliers,
// labelled SA. The seed is the one make_examples finds (examples/README).
inline Options normalExampleOptions() {
  Options o;
  o.count = 30;
  o.noiseDeg = 2;
  o.outlierShare = 0.1;
  o.minDip = 35;
  o.maxDip = 80;
  o.code = "SA";
  return o;
}

}  // namespace faultgen

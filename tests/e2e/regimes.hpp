// Tensors of the main faulting regimes, shared by the checks of the data
// generator and of the program's data-file reader on its records.
#pragma once

#include "fault_generator.hpp"

namespace faultgen {

struct Regime {
  const char* name;
  Tensor t;
};

inline const Regime kRegimes[] = {
    {"normal", {{250, 82}, {340, 0}, 0.3}},
    {"reverse", {{20, 15}, {200, 75}, 0.6}},
    {"strike-slip", {{35, 6}, {125, 0}, 0.4}},
    {"oblique", {{120, 30}, {300, 60}, 0.1}},
    {"oblique high R", {{75, 50}, {200, 25}, 0.9}},  // sigma3 given off the perpendicular
};

}  // namespace faultgen

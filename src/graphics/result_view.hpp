#pragma once
// The numbers of a run's result that the pictures draw, in double: the final
// tensor's principal values and axes, and each datum's vectors and deviation.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "graphics/stereonet.hpp"
#include "shared/run_result.hpp"

namespace graphics {

struct TensorView {
  std::array<double, 3> values{};  // sigma 1, 2, 3
  std::array<V3, 3> axes{};        // unit, downward
  std::array<Line, 3> lines{};     // azimuth and plunge as the result gives them
  double R = 0;
};

// The final tensor (stage 3), absent when the run did not reach it.
std::optional<TensorView> finalTensor(const RunResult& r);
// The recommended tensor when the verification search replaced the final
// one; otherwise the final tensor.
std::optional<TensorView> recommendedTensor(const RunResult& r);

struct DatumView {
  int number = 0;
  V3 normal, slip;
  double deviationDeg = 0;  // deviation * 180 / pi
  bool kept = false;
};
std::vector<DatumView> dataView(const RunResult& r);

// Deviation bounds of the kept best: the largest kept deviation and the
// smallest left out (degrees); absent when no datum is on that side.
struct KeptThreshold {
  std::optional<double> largestKept, smallestLeftOut;
};
KeptThreshold keptThreshold(const RunResult& r);

// "250/82" style text of a line, whole degrees, azimuth on three digits.
std::string lineText(double azimuth, double plunge);

}  // namespace graphics

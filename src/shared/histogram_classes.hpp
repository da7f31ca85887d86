#pragma once
// Classes of the histogram of deviations, radians: 0.1 wide up to 1 radian,
// 0.2 wide beyond; 21 classes. The report's histogram and the answer's
// (its findings) use the same classes.
#include <cmath>
#include <cstdint>

#include "shared/constants.hpp"

namespace histogram_classes {

inline constexpr int COUNT = 21;
inline constexpr float BOUND[COUNT + 1] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f,
                                           0.8f, 0.9f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f,
                                           2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f};

// A bound in whole degrees as the histogram prints it: the nearest integer
// to bound * 180 / PI_HISTOGRAM, halves away from zero.
inline std::int32_t boundDegrees(float bound) {
  return static_cast<std::int32_t>(std::round(bound * 180.0f / angles::PI_HISTOGRAM));
}

}  // namespace histogram_classes

#pragma once
// The unit vector along (x, y, z), in single precision as the search's data.
#include <cmath>

#include "shared/vectors.hpp"

inline Vec3 unit(float x, float y, float z) {
  const float n = std::sqrt(x * x + y * y + z * z);
  return Vec3{{x / n, y / n, z / n}};
}

#pragma once
// Arc cosine and arc sine of a cosine or sine computed from unit vectors:
// an argument that rounding has pushed just outside [-1, 1] is brought back
// to the bound, so that no angle becomes NaN by rounding alone.
#include <cmath>

namespace model {

inline float clampUnit(float x) {
  if (x > 1.0f) return 1.0f;
  if (x < -1.0f) return -1.0f;
  return x;
}
inline float acosUnit(float x) { return std::acos(clampUnit(x)); }
inline float asinUnit(float x) { return std::asin(clampUnit(x)); }

// Degrees to radians for the axes of the model (not the float nearest pi/180).
inline constexpr float DEGRAD = 0.017453294f;

}  // namespace model

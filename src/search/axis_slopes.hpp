// Azimuth and plunge of a principal axis (x, y, z) = row k of A, to first
// order in a change (dx, dy, dz) of the axis:
//   h² = x² + y²,  h = √h²
//   d(azimuth) = dx·(y/h²) + dy·(−x/h²)
//   d(plunge)  = dx·(−x·z/h) + dy·(−y·z/h) + dz·h
// (in radians). A vertical axis (h² = 0) has no azimuth: its slopes stay 0.
#pragma once

#include <cmath>

#include "shared/farray.hpp"

namespace search {

struct AxisSlopes {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float h2 = 0.0f;  // x² + y²
  float h = 0.0f;   // horizontal length √h²
  float GA[4] = {};  // d(azimuth)/d(x, y, z), indices 1 to 3
  float GP[4] = {};  // d(plunge)/d(x, y, z), indices 1 to 3
};

inline AxisSlopes axisSlopes(const FArray<float, 3, 3>& A, int k) {
  AxisSlopes a;
  a.x = A(k, 1);
  a.y = A(k, 2);
  a.z = A(k, 3);
  a.h2 = a.x * a.x + a.y * a.y;
  a.h = std::sqrt(a.h2);
  if (a.h2 != 0.0f) {
    a.GA[1] = a.y / a.h2;
    a.GA[2] = -a.x / a.h2;
    a.GP[1] = -a.x * a.z / a.h;
    a.GP[2] = -a.y * a.z / a.h;
    a.GP[3] = a.h;
  }
  return a;
}

}  // namespace search

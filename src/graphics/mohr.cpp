/*
 * Copies the arrays into plain ones for space::mohrPoint and gives the three normalised Mohr
 * circles for a given R.
 */
#include "graphics/mohr.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

MohrPoint mohrPoint(const std::array<double, 3>& values, const std::array<V3, 3>& axes, const V3& n) {
  const double v[3] = {values[0], values[1], values[2]};
  const V3 a[3] = {axes[0], axes[1], axes[2]};
  return space::mohrPoint(v, a, n);
}

std::array<MohrCircle, 3> mohrCircles(double R) {
  // R = 0.4 gives radii 0.2, 0.5 and 0.3.
  return {MohrCircle{R / 2, R / 2}, MohrCircle{0.5, 0.5}, MohrCircle{(1 + R) / 2, (1 - R) / 2}};
}

}  // namespace graphics

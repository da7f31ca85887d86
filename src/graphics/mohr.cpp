#include "graphics/mohr.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

MohrPoint mohrPoint(const std::array<double, 3>& values, const std::array<V3, 3>& axes,
                    const V3& nIn) {
  const double span = values[0] - values[2];
  if (!(span > 0)) return {};
  const V3 n = unit(nIn);
  double sn = 0, tt = 0;
  for (int k = 0; k < 3; ++k) {
    const double l = dot(n, unit(axes[static_cast<std::size_t>(k)]));
    const double s = (values[static_cast<std::size_t>(k)] - values[2]) / span;
    sn += s * l * l;
    tt += s * s * l * l;
  }
  return {sn, std::sqrt(std::max(0.0, tt - sn * sn))};
}

std::array<MohrCircle, 3> mohrCircles(double R) {
  return {MohrCircle{R / 2, R / 2}, MohrCircle{0.5, 0.5}, MohrCircle{(1 + R) / 2, (1 - R) / 2}};
}

}  // namespace graphics

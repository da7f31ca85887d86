#include "phases/shear_prior.hpp"

#include <cmath>

namespace phases {

double logShearFactor(double shear, const ShearPrior& p) {
  if (!p.on) return 0.0;
  // -log(1 + exp(-x)), written to stay finite for any x; well above the
  // midpoint, three terms of the series of log(1 + y) in y = exp(-x) < 4e-4
  // are exact to rounding.
  const double x = (shear - p.midpoint) / p.width;
  if (x > 8.0) {
    const double y = std::exp(-x);
    return -y * (1.0 - y * (0.5 - y / 3.0));
  }
  return x > 0.0 ? -std::log1p(std::exp(-x)) : x - std::log1p(std::exp(x));
}

}  // namespace phases

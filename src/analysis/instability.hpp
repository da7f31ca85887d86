#pragma once
// Fault instability under a reduced stress tensor: how close a plane is to
// Coulomb failure for a friction mu, on a scale where the optimally oriented
// plane scores 1 (Vavryčuk et al. 2013; Vavryčuk 2014; docs/method.md).
//
// With compression positive, sigma1 >= sigma2 >= sigma3, tau and sigma_n the
// shear and normal stress on the plane and (sigma_c, tau_c) the point where a
// line of slope mu touches the circle of sigma1 and sigma3 (the critical point):
//   I = (tau - mu (sigma_n - sigma1)) / (tau_c - mu (sigma_c - sigma1)).
// The numerator is the Coulomb stress measured from a failure line through
// sigma1 on the normal-stress axis, so a reduced tensor (whose pressure is
// unknown) is enough. In the normalised Mohr plane (sigma3 at 0, sigma1 at 1;
// normal s, shear t, space::mohrPoint):
//   s_c = (1 - mu / sqrt(1 + mu^2)) / 2,  t_c = 1 / (2 sqrt(1 + mu^2)),
//   I = 2 (t + mu (1 - s)) / (mu + sqrt(1 + mu^2)),
// 0 on the plane normal to sigma1, 1 on the planes that hold sigma2 and make
// the angle (90 deg - atan mu) / 2 with sigma1, and no more than 1 elsewhere.
#include <cmath>
#include <numbers>

namespace analysis {

// Friction coefficient of the instability unless --friction.
inline constexpr double kDefaultFriction = 0.6;

// I of a plane at (normal, shear) of the normalised Mohr plane, friction mu >= 0.
inline double instability(double normal, double shear, double mu) {
  return 2.0 * (shear + mu * (1.0 - normal)) / (mu + std::sqrt(1.0 + mu * mu));
}

// The angle (degrees) between sigma1 and the optimally oriented planes for mu.
inline double optimalPlaneAngleDeg(double mu) { return (90.0 - std::atan(mu) * 180.0 / std::numbers::pi) / 2.0; }

}  // namespace analysis

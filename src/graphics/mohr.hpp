#pragma once
// Normal and shear stress of a plane under a reduced stress tensor, in the
// normalised Mohr plane where sigma3 lies at 0 and sigma1 at 1, so that
// sigma2 lies at R = (sigma2 - sigma3)/(sigma1 - sigma3).
#include <array>

#include "graphics/stereonet.hpp"

namespace graphics {

using space::MohrPoint;

// The point of the plane of normal n (space::mohrPoint); values sigma 1, 2, 3.
MohrPoint mohrPoint(const std::array<double, 3>& values, const std::array<V3, 3>& axes, const V3& n);

struct MohrCircle {
  double centre = 0, radius = 0;
};

// The three circles in the normalised plane, between sigma2 and sigma3,
// sigma1 and sigma3, sigma1 and sigma2:
//   (R/2, R/2), (1/2, 1/2), ((1 + R)/2, (1 - R)/2).
std::array<MohrCircle, 3> mohrCircles(double R);

}  // namespace graphics

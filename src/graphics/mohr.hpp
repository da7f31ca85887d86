#pragma once
// Normal and shear stress of a plane under a reduced stress tensor, in the
// normalised Mohr plane where sigma3 lies at 0 and sigma1 at 1, so that
// sigma2 lies at R = (sigma2 - sigma3)/(sigma1 - sigma3).
#include <array>

#include "graphics/stereonet.hpp"

namespace graphics {

struct MohrPoint {
  double normal = 0;  // (sigma_n - sigma3)/(sigma1 - sigma3), 0 .. 1
  double shear = 0;   // |tau|/(sigma1 - sigma3), 0 .. 0.5
};

// With l_k = n . a_k the direction cosines of the unit normal n on the unit
// principal axes a_k and s_k = (sigma_k - sigma3)/(sigma1 - sigma3):
//   sn = SUM_k s_k l_k^2,  tau = sqrt(max(0, SUM_k s_k^2 l_k^2 - sn^2)).
// The values are sigma 1, 2, 3 (largest first); equal sigma1 and sigma3 give
// the point (0, 0).
MohrPoint mohrPoint(const std::array<double, 3>& values, const std::array<V3, 3>& axes,
                    const V3& n);

struct MohrCircle {
  double centre = 0, radius = 0;
};

// The three circles in the normalised plane, between sigma2 and sigma3,
// sigma1 and sigma3, sigma1 and sigma2:
//   (R/2, R/2), (1/2, 1/2), ((1 + R)/2, (1 - R)/2).
std::array<MohrCircle, 3> mohrCircles(double R);

}  // namespace graphics

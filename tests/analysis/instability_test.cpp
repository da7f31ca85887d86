// Coulomb instability of planes under tensors built from their principal
// axes: over every orientation the largest I is 1, reached on the planes the
// friction predicts (through sigma2, at (90 deg - atan mu)/2 from sigma1),
// and no plane exceeds it.
#include "analysis/instability.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shared/space_vector.hpp"

namespace {

using space::V3;

struct Case {
  double mu;
  double R;                    // (sigma2 - sigma3)/(sigma1 - sigma3)
  double trend1, plunge1;      // sigma1
  double turn;                 // sigma3 about sigma1, degrees from the steepest
};

// The principal axes of a case: sigma1 as given, sigma3 perpendicular to it.
void axesOf(const Case& c, V3 (&a)[3]) {
  a[0] = space::lineVector(c.trend1, c.plunge1);
  const V3 up{0, 0, 1};
  V3 side = space::cross(a[0], up);
  if (space::dot(side, side) < 1e-12) side = {1, 0, 0};
  side = (1.0 / std::sqrt(space::dot(side, side))) * side;
  const V3 other = space::cross(side, a[0]);
  const double t = space::radians(c.turn);
  a[2] = std::cos(t) * other + std::sin(t) * side;
  a[1] = space::cross(a[2], a[0]);
}

double instabilityOf(const Case& c, const V3 (&a)[3], const V3& n) {
  const double values[3] = {1.0, c.R, 0.0};
  const space::MohrPoint m = space::mohrPoint(values, a, n);
  return analysis::instability(m.normal, m.shear, c.mu);
}

TEST(Instability, LargestIsOneOnThePlanesTheFrictionPredicts) {
  const Case cases[] = {
      {0.6, 0.5, 30, 60, 0},   {0.6, 0.0, 300, 5, 40},  {0.6, 1.0, 120, 89, 10},
      {0.0, 0.3, 75, 20, 70},  {0.2, 0.7, 200, 45, 25}, {1.0, 0.3, 10, 0, 90},
      {3.0, 0.5, 250, 33, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mu " << c.mu << " R " << c.R << " sigma1 " << c.trend1 << "/" << c.plunge1);
    V3 a[3];
    axesOf(c, a);
    // The predicted planes: normals in the plane of sigma1 and sigma3, at
    // 90 deg less the planes' angle from sigma1, on either side of it.
    const double theta = space::radians(90.0 - analysis::optimalPlaneAngleDeg(c.mu));
    for (const double side : {1.0, -1.0}) {
      const V3 n = std::cos(theta) * a[0] + (side * std::sin(theta)) * a[2];
      EXPECT_NEAR(instabilityOf(c, a, n), 1.0, 1e-9);
    }
    EXPECT_NEAR(instabilityOf(c, a, a[0]), 0.0, 1e-12);
    // Every orientation, about half a degree apart: none above 1, the best
    // within the sampling of 1 and close to a predicted plane.
    double best = -1.0;
    V3 bestNormal;
    for (int i = 0; i <= 180; ++i) {
      const double plunge = 0.5 * i;
      const int steps = std::max(1, static_cast<int>(std::lround(720 * std::cos(space::radians(plunge)))));
      for (int j = 0; j < steps; ++j) {
        const V3 n = space::lineVector(360.0 * j / steps, plunge);
        const double I = instabilityOf(c, a, n);
        ASSERT_LE(I, 1.0 + 1e-12) << "normal " << 360.0 * j / steps << "/" << plunge;
        ASSERT_GE(I, -1e-12);
        if (I > best) {
          best = I;
          bestNormal = n;
        }
      }
    }
    EXPECT_NEAR(best, 1.0, 1e-3);
    const double fromSigma1 = space::lineAngleDeg(bestNormal, a[0]);
    // With sigma1 = sigma2 the optimal planes make a cone about sigma3, with
    // sigma2 = sigma3 one about sigma1; otherwise they are a pair through sigma2.
    if (c.R < 1.0) {
      EXPECT_NEAR(fromSigma1, space::degrees(theta), 1.5);
    }
    if (c.R > 0.0 && c.R < 1.0) {
      EXPECT_LT(std::fabs(space::dot(bestNormal, a[1])), 0.03);
    }
  }
}

}  // namespace

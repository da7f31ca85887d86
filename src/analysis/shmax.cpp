// SHmax from the full tensor. With the horizontal block
//   H = | Txx  Txy |    (x east, y north)
//       | Txy  Tyy |
// the normal stress on a vertical plane whose normal has azimuth a,
// n = (sin a, cos a), is
//   n.H.n = (Txx + Tyy)/2 + (Tyy - Txx)/2 cos 2a + Txy sin 2a,
// largest at
//   a = 1/2 atan2(2 Txy, Tyy - Txx)      (clockwise from north),
// the eigenvector of H with the larger eigenvalue. The two eigenvalues of H
// differ by
//   d = sqrt((Tyy - Txx)^2 + (2 Txy)^2);
// when d <= tolerance . |T - tr(T)/3 I| (Frobenius norm) the direction is
// undefined: a vertical principal axis with R = 0 or 1.
#include "analysis/shmax.hpp"

#include <cmath>
#include <numbers>

#include "shared/run_result.hpp"
#include "shared/space_vector.hpp"

namespace analysis {

std::optional<double> shmaxAzimuth(const double (&T)[3][3], double tolerance) {
  double mean = (T[0][0] + T[1][1] + T[2][2]) / 3.0;
  double size2 = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double s = T[i][j] - (i == j ? mean : 0.0);
      size2 += s * s;
    }
  if (!std::isfinite(size2)) return std::nullopt;

  const double Txx = T[0][0], Tyy = T[1][1], Txy = 0.5 * (T[0][1] + T[1][0]);
  const double d = std::hypot(Tyy - Txx, 2.0 * Txy);
  if (!(d > tolerance * std::sqrt(size2))) return std::nullopt;

  double a = space::degrees(0.5 * std::atan2(2.0 * Txy, Tyy - Txx));  // (-90, 90]
  if (a < 0.0) a += 180.0;
  if (a >= 180.0) a -= 180.0;  // a tiny negative angle rounds up to 180
  if (a == 0.0) a = 0.0;       // never -0
  return a;
}

std::optional<double> shmaxAzimuth(const TensorBlock& block, double tolerance) {
  double T[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) T[i][j] = static_cast<double>(block.T[i][j]);
  return shmaxAzimuth(T, tolerance);
}

}  // namespace analysis

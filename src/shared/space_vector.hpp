#pragma once
// Directions in space, in double precision, for every double-precision
// caller (the field-data tables, the verification, the JSON and the
// pictures): x east, y north, z up; azimuths in degrees clockwise from north,
// plunges in degrees below the horizontal.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace space {

struct V3 {
  double x = 0, y = 0, z = 0;
};

inline double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(const V3& a, const V3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline V3 operator*(double k, const V3& a) { return {k * a.x, k * a.y, k * a.z}; }
inline V3 operator+(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Degrees and radians.
inline constexpr double DEGREE = std::numbers::pi / 180.0;  // radians per degree
inline double radians(double deg) { return deg * DEGREE; }
inline double degrees(double rad) { return rad / DEGREE; }

// Unit vector of the line of trend t and plunge p:
//   (sin t cos p, cos t cos p, -sin p).
inline V3 lineVector(double trend, double plunge) {
  const double t = radians(trend), p = radians(plunge);
  return {std::sin(t) * std::cos(p), std::cos(t) * std::cos(p), -std::sin(p)};
}

// A line by trend (azimuth of its lower end, degrees clockwise from north,
// [0, 360)) and plunge (degrees below the horizontal, [0, 90]).
struct Line {
  double trend = 0, plunge = 0;
};

// The line along v (either end, any length but nought): the lower end u,
// trend = atan2(u.x, u.y), plunge = asin(-u.z); trend 0 for a vertical line.
inline Line lineOf(const V3& v) {
  const double l = std::sqrt(dot(v, v));
  const double s = v.z > 0 ? -1.0 / l : 1.0 / l;
  const V3 u{s * v.x, s * v.y, s * v.z};
  Line line;
  line.plunge = degrees(std::asin(std::clamp(-u.z, -1.0, 1.0)));
  if (std::hypot(u.x, u.y) < 1e-12) return line;
  line.trend = degrees(std::atan2(u.x, u.y));
  if (line.trend < 0) line.trend += 360;
  if (line.trend >= 360) line.trend -= 360;
  return line;
}

// Angle between two lines (sign-free), degrees in [0, 90].
inline double lineAngleDeg(const V3& a, const V3& b) {
  const double c = std::fabs(dot(a, b)) / std::sqrt(dot(a, a) * dot(b, b));
  return degrees(std::acos(std::min(1.0, c)));
}

// A plane's point in the normalised Mohr plane, where sigma3 lies at 0 and
// sigma1 at 1 (sigma2 at R): with l_k = n . a_k the direction cosines of the
// unit normal n on the unit principal axes a_k and
// s_k = (sigma_k - sigma3)/(sigma1 - sigma3),
//   normal = SUM_k s_k l_k^2,  shear = sqrt(max(0, SUM_k s_k^2 l_k^2 - normal^2)).
// values: sigma 1, 2, 3 (largest first); equal sigma1 and sigma3 give (0, 0).
struct MohrPoint {
  double normal = 0;  // (sigma_n - sigma3)/(sigma1 - sigma3), 0 .. 1
  double shear = 0;   // |tau|/(sigma1 - sigma3), 0 .. 0.5
};
inline MohrPoint mohrPoint(const double (&values)[3], const V3 (&axes)[3], const V3& normal) {
  const double span = values[0] - values[2];
  if (!(span > 0)) return {};
  const V3 n = (1.0 / std::sqrt(dot(normal, normal))) * normal;
  double sn = 0, tt = 0;
  for (int k = 0; k < 3; ++k) {
    const V3& a = axes[k];
    const double l = dot(n, (1.0 / std::sqrt(dot(a, a))) * a);
    const double s = (values[k] - values[2]) / span;
    sn += s * l * l;
    tt += s * s * l * l;
  }
  return {sn, std::sqrt(std::max(0.0, tt - sn * sn))};
}

}  // namespace space

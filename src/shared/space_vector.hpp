#pragma once
// Directions in space, in double precision, for the field-data tables and the
// pictures: x east, y north, z up; azimuths in degrees clockwise from north,
// plunges in degrees below the horizontal.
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

// Unit vector of the line of trend t and plunge p:
//   (sin t cos p, cos t cos p, -sin p).
inline V3 lineVector(double trend, double plunge) {
  constexpr double DEG = std::numbers::pi / 180.0;
  const double t = trend * DEG, p = plunge * DEG;
  return {std::sin(t) * std::cos(p), std::cos(t) * std::cos(p), -std::sin(p)};
}

}  // namespace space

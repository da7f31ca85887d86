/*
 * Gives field data its geometry: unit vectors, angles, azimuths wrapped into [0, 360), plane
 * normals, the trend and plunge of a line, and slip lines built from a rake or a pitch. orientSlip
 * picks which way along a plane's line the hanging wall moves, given a sense letter.
 */
#include "data/field_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace data {

namespace {
// Below this a component is taken as nought: the sense cannot turn the line.
constexpr double DECISIVE = 1e-6;
}  // namespace

namespace field {

Dir3 unit(const Dir3& a) {
  const double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}


double angleDeg(const Dir3& a, const Dir3& b) {
  const double c = dot(unit(a), unit(b));
  // Clamping stops rounding just past ±1 from making acos return NaN.
  return space::degrees(std::acos(std::clamp(c, -1.0, 1.0)));
}

double wrap360(double a) {
  double w = std::fmod(a, 360.0);
  if (w < 0) w += 360.0;
  // fmod of a tiny negative angle plus 360 can round to exactly 360, so that case becomes 0.
  return w >= 360.0 ? w - 360.0 : w;
}

double radians(double deg) { return space::radians(deg); }

Dir3 horizontal(double a) { return {std::sin(radians(a)), std::cos(radians(a)), 0.0}; }

Dir3 downwardNormal(double dipDirection, double dip) {
  const double a = radians(dipDirection), d = radians(dip);
  return {-std::sin(a) * std::sin(d), -std::cos(a) * std::sin(d), -std::cos(d)};
}

// trend = atan2(x, y), plunge = asin(-z).
double trendOf(const Dir3& v) {
  // A vertical line has no horizontal part, so its trend is 0.
  if (v.x == 0 && v.y == 0) return 0;
  return wrap360(space::degrees(std::atan2(v.x, v.y)));
}

double plungeOf(const Dir3& v) { return space::degrees(std::asin(std::clamp(-unit(v).z, -1.0, 1.0))); }

Dir3 rakeSlip(double strike, double dip, double rake) {
  const double r = radians(rake);
  // Rake 0 gives horizontal(strike); rake 90 gives minus the down-dip line, which points up dip
  // (reverse).
  return std::cos(r) * horizontal(strike) - std::sin(r) * lineVector(strike + 90.0, dip);
}

Dir3 pitchLine(double strikeEnd, double dipDirection, double dip, double pitch) {
  const double p = radians(pitch);
  return std::cos(p) * horizontal(strikeEnd) + std::sin(p) * lineVector(dipDirection, dip);
}

bool orientSlip(const Dir3& line, double dipDirection, char sense, Dir3& slip) {
  double along = 0;  // component the sense makes positive
  switch (sense) {
    case 'N':
      along = -line.z;
      break;
    case 'I':
      along = line.z;
      break;
    case 'D':
      along = dot(line, horizontal(dipDirection + 90.0));
      break;
    case 'S':
      along = dot(line, horizontal(dipDirection - 90.0));
      break;
    default:
      return false;
  }
  // Below DECISIVE the sense cannot choose a direction, and slip is left unchanged.
  if (std::fabs(along) < DECISIVE) return false;
  // Example: N with line.z = 0.5 gives along = -0.5, so slip is -line, pointing down.
  slip = along > 0 ? line : -1.0 * line;
  return true;
}

}  // namespace field

}  // namespace data

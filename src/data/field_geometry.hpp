#pragma once
// Directions of field data in double precision: planes by dip direction and
// dip, lines by trend and plunge, and the hanging wall's slip on a plane.
//
// Frame: x east, y north, z up. Azimuths in degrees clockwise from north,
// plunges and dips in degrees below the horizontal. The hanging wall is the
// side of the plane its dip direction points to (on a vertical plane, the side
// the given dip direction names); the slip is the hanging wall's motion
// relative to the footwall.

#include "shared/space_vector.hpp"

namespace data {

namespace field {

using Dir3 = space::V3;
using space::cross;
using space::dot;
using space::lineVector;

Dir3 unit(const Dir3& a);
// Angle between two directions, degrees in [0, 180].
double angleDeg(const Dir3& a, const Dir3& b);

// An angle in degrees brought into [0, 360).
double wrap360(double a);
// Degrees in radians.
double radians(double deg);

// Horizontal unit vector toward azimuth a: (sin a, cos a, 0).
Dir3 horizontal(double a);
// Downward unit normal of the plane of dip direction a and dip d (on a
// vertical plane, horizontal and pointing away from a):
//   (-sin a sin d, -cos a sin d, -cos d).
Dir3 downwardNormal(double dipDirection, double dip);
// Trend of a line, degrees in [0, 360) (0 for a vertical line).
double trendOf(const Dir3& v);
// Plunge of a line, degrees, positive downward.
double plungeOf(const Dir3& v);

// Slip of the Aki-Richards convention: strike s with the plane dipping toward
// s + 90 (right-hand rule), dip d, rake r counted in the plane from the strike
// direction, positive upward:
//   slip = cos r horizontal(s) - sin r lineVector(s + 90, d).
// Rake 90 is reverse, -90 normal, 0 left-lateral, 180 right-lateral.
Dir3 rakeSlip(double strike, double dip, double rake);

// Line in the plane at pitch p (degrees) from the strike end e toward the
// dip direction a: cos p horizontal(e) + sin p lineVector(a, d).
Dir3 pitchLine(double strikeEnd, double dipDirection, double dip, double pitch);

// Sense letters: N normal, I reverse, D dextral, S sinistral.
// The hanging wall's slip along a line of the plane with a sense of slip:
// N points it down, I up; D turns its horizontal part toward a + 90 (to the
// right of the dip direction seen from the footwall), S toward a - 90.
// Returns false when the sense does not decide the direction (a horizontal
// line for N or I, a line along the dip for D or S).
bool orientSlip(const Dir3& line, double dipDirection, char sense, Dir3& slip);

}  // namespace field

}  // namespace data

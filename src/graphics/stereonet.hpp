#pragma once
// Equal-area (Schmidt) projection of the lower hemisphere, north up, and the
// marks drawn on it: lines, great circles of planes, slip arrows on the
// planes, poles with their tangent lineations.
//
// Double precision throughout (the pictures are not part of the report's
// floating point). Space: x east, y north, z up. Projection plane: unit
// primitive circle, X east (right), Y north (up); the picture writers scale
// and flip Y for the screen.
#include <vector>

#include "shared/space_vector.hpp"

namespace graphics {

using V3 = space::V3;
using space::cross;
using space::dot;
using space::lineVector;
struct P2 {
  double x = 0, y = 0;
};

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = space::DEGREE;  // radians per degree

V3 unit(const V3& a);

using space::Line;
using space::lineOf;

// Equal-area lower-hemisphere projection of the line along v (either end):
// with v unit and turned downward (v.z <= 0),
//   X = v.x / sqrt(1 - v.z),  Y = v.y / sqrt(1 - v.z),
// that is a radius sqrt(2) sin((90 - plunge)/2) toward the trend.
P2 projectVector(const V3& v);
P2 projectLine(double trend, double plunge);
// The downward unit line whose projection is P (|P| <= 1): with r^2 = X^2 + Y^2,
//   v = (X sqrt(2 - r^2), Y sqrt(2 - r^2), r^2 - 1).
V3 unprojectPoint(P2 p);

// Great circle of the plane of normal n: the lower-hemisphere lines of the
// plane, from one end of the strike line to the other through the dip line,
//   v(t) = cos t h + sin t d,  t = 0 .. 180 degrees in 'segments' steps,
// h the horizontal strike line, d the down-dip line. A horizontal plane
// gives the whole primitive (segments * 2 steps, closed).
std::vector<P2> greatCircle(const V3& n, int segments = 90);
// The same points written into POINTS (its memory kept from one circle to the next).
void greatCircle(const V3& n, int segments, std::vector<P2>& points);
// The same great circle as cubic Bezier curves of 30 degrees each, written
// into CURVE (its memory kept from one circle to the next): the first point,
// then for each curve its two control points and its end. Each curve is the
// cubic Hermite of the projection p(t) of v(t) above between t_k and
// t_k+1 = t_k + dt: ends p(t_k), p(t_k+1), control points
//   p(t_k) + p'(t_k) dt / 3,  p(t_k+1) - p'(t_k+1) dt / 3,
// with the exact rate of the projection as v turns along v' = -sin t h + cos t d:
//   p' = v'_h / q + v_h v'.z / (2 q^3),  q = sqrt(1 - v.z).
// Six curves run from one end of the strike line to the other; they stray
// less than 2e-4 of the primitive's radius from the great circle, whatever
// the dip. A horizontal plane (as greatCircle() tells it) gives the whole
// primitive in twelve curves, ending at its first point: the result is then
// true.
bool greatCircleCurve(const V3& n, std::vector<P2>& curve);

// The cone of half-angle HALFDEG (degrees, below 90) about the line AXIS, as
// lines of the lower hemisphere: the points
//   v(t) = cos h a + sin h (cos t u + sin t w),  t = 0 .. 360 degrees,
// u, w completing the unit axis a; projected as their lower ends. Where the
// cone crosses the primitive its curve leaves the net and comes back at the
// opposite side: each piece is a curve of its own (a closed cone: one piece,
// first and last points equal).
std::vector<std::vector<P2>> coneCurve(const V3& axis, double halfDeg, int segments = 120);

// The sense mark of a datum on its great circle, at the striation point.
enum class SlipSense {
  Outward,    // hanging wall moves down the striation: normal (arrow away from the centre)
  Inward,     // hanging wall moves up: reverse (arrow toward the centre)
  Dextral,    // slip mostly along strike: paired half-arrows
  Sinistral,
};

struct SlipMark {
  P2 at;             // projection of the striation (lower end)
  P2 direction;      // unit, in the projection plane: Outward/Inward along the
                     // trend of the striation (a vertical one: the way the
                     // normal leans away from); Dextral/Sinistral along the
                     // great circle's tangent at 'at', on the primitive too
  SlipSense sense = SlipSense::Outward;
  double pitch = 0;  // degrees, angle between the striation and the strike line
};

// The mark of hanging-wall slip s on the plane of downward normal n (n from
// the hanging wall into the footwall, as the data are read). The striation
// counts as strike slip when its pitch is below 'strikeSlipPitch' degrees;
// then dextral when (n x s).z > 0 (the far block moves to the right).
SlipMark slipMark(const V3& n, const V3& s, double strikeSlipPitch = 45.0);

// Tangent-lineation of a datum: the pole (lower-hemisphere projection of the
// normal) and the unit direction in which the hanging-wall slip s carries the
// pole, the derivative of the projection of n + e s at e = 0 (n downward):
//   dX = s.x / q + n.x s.z / (2 q^3),  q = sqrt(1 - n.z), likewise dY.
// A vertical plane's pole on the primitive is carried along the primitive.
struct TangentLineation {
  P2 pole;
  P2 direction;
};
TangentLineation tangentLineation(const V3& n, const V3& s);

// The 10-degree Schmidt-net grid: great circles striking north (dips
// 10..80 east and west) and small circles about the north-south axis, the
// north-south and east-west diameters among them, each as six cubic Bezier
// curves of 30 degrees as greatCircleCurve() writes them (the small circles
// from the east end of the primitive down to the west end, within 0.04 px
// of the line on a primitive of 200 px like the great circles). The
// primitive is not included.
std::vector<std::vector<P2>> schmidtGrid(int stepDeg = 10);

}  // namespace graphics

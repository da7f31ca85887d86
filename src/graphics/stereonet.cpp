#include "graphics/stereonet.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

inline V3 unitOf(const V3& a) {
  const double l = std::sqrt(dot(a, a));
  if (l == 0) return {0, 0, -1};
  return {a.x / l, a.y / l, a.z / l};
}

}  // namespace

V3 unit(const V3& a) { return unitOf(a); }

namespace {

V3 scaled(const V3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
V3 plus(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 downward(const V3& v) { return v.z > 0 ? scaled(v, -1) : v; }

P2 unit2(const P2& p) {
  const double l = std::hypot(p.x, p.y);
  if (l == 0) return {0, 1};
  return {p.x / l, p.y / l};
}

// Horizontal strike line h and down-dip line d of the plane of normal n:
//   h = z x n / |z x n| (north for a horizontal plane),  d = h x n turned downward.
void planeFrame(const V3& n, V3& h, V3& d) {
  const V3 nd = unit(downward(n));
  const double hl = std::hypot(nd.x, nd.y);
  h = hl < 1e-12 ? V3{0, 1, 0} : V3{-nd.y / hl, nd.x / hl, 0};
  d = downward(cross(h, nd));
}

// Rate at which the projection of the unit line v (v.z <= 0) moves as v
// turns toward w, a unit vector perpendicular to it:
//   dX = w.x / q + v.x w.z / (2 q^3),  q = sqrt(1 - v.z), likewise dY.
// The formula holds on the primitive too (v.z = 0, q = 1), where a finite
// turn upward would leave the lower hemisphere and jump to the other end of
// the line: its direction is then the tangent of the curve that reaches the
// primitive there. Q may be given when already known.
P2 projectionRate(const V3& v, const V3& w, double q) {
  const double q3 = 2 * q * q * q;
  return {w.x / q + v.x * w.z / q3, w.y / q + v.y * w.z / q3};
}
P2 projectionRate(const V3& v, const V3& w) { return projectionRate(v, w, std::sqrt(1 - v.z)); }

// projectVector(), written where the curves need it point after point.
inline P2 projected(const V3& v) {
  const V3 u = unitOf(downward(v));
  const double q = std::sqrt(1 - u.z);
  return {u.x / q, u.y / q};
}

}  // namespace

P2 projectVector(const V3& v) { return projected(v); }

V3 unprojectPoint(P2 p) {
  const double r2 = std::min(1.0, p.x * p.x + p.y * p.y);
  const double k = std::sqrt(2 - r2);
  return {p.x * k, p.y * k, r2 - 1};
}

P2 projectLine(double trend, double plunge) { return projectVector(lineVector(trend, plunge)); }

namespace {

// cos t and sin t of the steps t = pi i / SEGMENTS, i = 0 .. 2 SEGMENTS:
// the same for every circle of a net, computed once for the counts the
// pictures use.
std::vector<P2> stepsOf(int segments) {
  std::vector<P2> steps(static_cast<std::size_t>(2 * segments) + 1);
  for (int i = 0; i <= 2 * segments; ++i) {
    const double t = kPi * i / segments;
    steps[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
  }
  return steps;
}

const std::vector<P2>& circleSteps(int segments, std::vector<P2>& other) {
  static const std::vector<P2> s36 = stepsOf(36), s72 = stepsOf(72), s90 = stepsOf(90);
  if (segments == 36) return s36;
  if (segments == 72) return s72;
  if (segments == 90) return s90;
  other = stepsOf(segments);
  return other;
}

}  // namespace

std::vector<P2> greatCircle(const V3& n, int segments) {
  std::vector<P2> points;
  greatCircle(n, segments, points);
  return points;
}

void greatCircle(const V3& n, int segments, std::vector<P2>& points) {
  V3 h, d;
  planeFrame(n, h, d);
  const bool horizontal = std::hypot(n.x, n.y) < 1e-12;
  const int steps = horizontal ? 2 * segments : segments;
  points.resize(static_cast<std::size_t>(steps) + 1);
  std::vector<P2> other;
  const std::vector<P2>& cs = circleSteps(segments, other);
  if (!horizontal) {
    // projected() of each point, its x and y side by side: the same
    // operations on each, in the same order.
    typedef double Pair __attribute__((vector_size(16)));
    const Pair hxy = {h.x, h.y}, dxy = {d.x, d.y};
    P2* out = points.data();
    for (int i = 0; i <= steps; ++i) {
      const P2& c = cs[static_cast<std::size_t>(i)];
      Pair vxy = hxy * c.x + dxy * c.y;
      double vz = h.z * c.x + d.z * c.y;
      if (vz > 0) {
        vxy = -vxy;
        vz = -vz;
      }
      const double l = std::sqrt(vxy[0] * vxy[0] + vxy[1] * vxy[1] + vz * vz);
      // A zero vector stands for the downward vertical: the centre.
      const Pair p = l == 0 ? Pair{0, 0} : (vxy / l) / std::sqrt(1 - vz / l);
      out[i] = {p[0], p[1]};
    }
    return;
  }
  for (int i = 0; i <= steps; ++i) {
    const P2& c = cs[static_cast<std::size_t>(i)];
    const V3 v = plus(scaled(h, c.x), scaled(d, c.y));
    // On a horizontal plane d is horizontal too: keep the raw direction so
    // that the circle runs all round instead of folding onto one half.
    if (horizontal) {
      const double q = std::hypot(v.x, v.y);
      points[static_cast<std::size_t>(i)] = {v.x / q, v.y / q};
    } else {
      points[static_cast<std::size_t>(i)] = projected(v);
    }
  }
}

namespace {

// cos t and sin t of t = 30 k degrees, k = 0 .. 12, exact at the quarters
// so that the ends of a circle lie on the primitive.
constexpr double kCos30 = 0.86602540378443864676;
constexpr P2 kCurveSteps[13] = {{1, 0},          {kCos30, 0.5},  {0.5, kCos30},   {0, 1},     {-0.5, kCos30},
                                {-kCos30, 0.5},  {-1, 0},        {-kCos30, -0.5}, {-0.5, -kCos30}, {0, -1},
                                {0.5, -kCos30},  {kCos30, -0.5}, {1, 0}};

// COUNT cubic curves of 30 degrees into OUT (3 COUNT + 1 points): the
// projection of the unit lines v(t) = LINE(cos t, sin t) of the lower
// hemisphere, t = 0 .. 30 COUNT degrees, each curve the cubic Hermite of
// their projection from its rate as v turns along v' = TURN(cos t, sin t).
template <class Line, class Turn>
void hermiteCurves(int count, Line line, Turn turn, P2* out) {
  const double third = kPi / 6 / 3;  // dt / 3, dt = 30 degrees
  P2 last{}, lastRate{};
  for (int k = 0; k <= count; ++k) {
    const P2& c = kCurveSteps[k];
    const V3 v = line(c);
    const V3 w = turn(c);
    const double q = std::sqrt(1 - v.z);
    const P2 p{v.x / q, v.y / q};
    const P2 rate = projectionRate(v, w, q);
    if (k == 0) {
      *out++ = p;
    } else {
      *out++ = {last.x + lastRate.x * third, last.y + lastRate.y * third};
      *out++ = {p.x - rate.x * third, p.y - rate.y * third};
      *out++ = p;
    }
    last = p;
    lastRate = rate;
  }
}

}  // namespace

bool greatCircleCurve(const V3& n, std::vector<P2>& curve) {
  V3 h, d;
  planeFrame(n, h, d);
  const bool horizontal = std::hypot(n.x, n.y) < 1e-12;
  const int count = horizontal ? 12 : 6;
  curve.resize(static_cast<std::size_t>(3 * count) + 1);
  // v and v' = -sin t h + cos t d: on the lower hemisphere for t in
  // 0 .. 180 degrees (d points down). On a horizontal plane both are
  // horizontal (q = 1) and v runs all round the primitive.
  hermiteCurves(
      count, [&](P2 c) { return plus(scaled(h, c.x), scaled(d, c.y)); },
      [&](P2 c) { return plus(scaled(h, -c.y), scaled(d, c.x)); }, curve.data());
  if (horizontal) curve.back() = curve.front();
  return horizontal;
}

// Pitch: sin(pitch) = |s . d|. The mark sits at the projection of the lower
// end of the striation. Along-strike slip: the tangent of the great circle
// at the striation point, the rate of the projection as the striation turns
// within the plane (toward n x s). Dip slip: along the trend of the
// striation, away from the centre when the hanging wall moves down (s.z <
// 0), toward it when it moves up. A vertical striation (at the centre, on a
// vertical plane) has no trend: its arrow takes the side the plane is read
// to dip toward, opposite the normal, as it would on a plane a little less
// steep.
SlipMark slipMark(const V3& nIn, const V3& sIn, double strikeSlipPitch) {
  V3 n = unit(nIn), s = unit(sIn);
  if (n.z > 0) n = scaled(n, -1);
  V3 h, d;
  planeFrame(n, h, d);
  SlipMark m;
  m.pitch = std::asin(std::clamp(std::fabs(dot(s, d)), 0.0, 1.0)) / kDeg;
  const V3 lower = downward(s);
  m.at = projectVector(lower);
  if (m.pitch < strikeSlipPitch) {
    m.sense = cross(n, s).z > 0 ? SlipSense::Dextral : SlipSense::Sinistral;
    m.direction = unit2(projectionRate(lower, unit(cross(n, lower))));
    return m;
  }
  const bool down = s.z < 0;
  m.sense = down ? SlipSense::Outward : SlipSense::Inward;
  // Single-precision data leave about 1e-7 of horizontal part on a vertical
  // striation: a trend within 1e-5 rad of the vertical is noise.
  const bool vertical = std::hypot(lower.x, lower.y) < 1e-5;
  const P2 radial = vertical ? unit2({-n.x, -n.y}) : unit2({lower.x, lower.y});
  m.direction = down ? radial : P2{-radial.x, -radial.y};
  return m;
}

TangentLineation tangentLineation(const V3& nIn, const V3& sIn) {
  V3 n = unit(nIn), s = unit(sIn);
  if (n.z > 0) {
    n = scaled(n, -1);
    s = scaled(s, -1);
  }
  const double q = std::sqrt(1 - n.z);
  TangentLineation t;
  t.pole = {n.x / q, n.y / q};
  t.direction = unit2(projectionRate(n, s));
  return t;
}

std::vector<std::vector<P2>> schmidtGrid(int stepDeg) {
  std::vector<std::vector<P2>> lines;
  for (int a = stepDeg; a < 180; a += stepDeg) {
    // Great circle striking north, dipping a (east) or 180 - a (west):
    // downward normal (-sin a, 0, -cos a) turned downward.
    const double r = a * kDeg;
    lines.emplace_back();
    greatCircleCurve({-std::sin(r), 0, -std::fabs(std::cos(r))}, lines.back());
    if (a > 90) {
      auto& g = lines.back();
      for (P2& p : g) p.x = -p.x;
    }
    // Small circle at angle a from north: (sin a cos t, cos a, -sin a sin t),
    // turning along (-sin a sin t, 0, -sin a cos t).
    const double sa = std::sin(r), ca = std::cos(r);
    std::vector<P2> c(19);
    hermiteCurves(
        6, [&](P2 t) { return V3{sa * t.x, ca, -sa * t.y}; }, [&](P2 t) { return V3{-sa * t.y, 0, -sa * t.x}; },
        c.data());
    lines.push_back(std::move(c));
  }
  return lines;
}

std::vector<std::vector<P2>> coneCurve(const V3& axis, double halfDeg, int segments) {
  const V3 a = unit(axis);
  // A unit u square to a: the cross product with the coordinate axis the
  // least along a.
  const V3 e = std::fabs(a.x) <= std::fabs(a.y) && std::fabs(a.x) <= std::fabs(a.z) ? V3{1, 0, 0}
               : std::fabs(a.y) <= std::fabs(a.z)                                 ? V3{0, 1, 0}
                                                                                    : V3{0, 0, 1};
  const V3 u = unit(cross(a, e)), w = cross(a, u);
  const double h = halfDeg * kDeg;
  const double ch = std::cos(h), sh = std::sin(h);
  // cos t and sin t of the steps of the usual count, computed once.
  static const std::vector<P2> steps120 = [] {
    std::vector<P2> c(121);
    for (int i = 0; i <= 120; ++i) {
      const double t = 2 * kPi * i / 120;
      c[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
    }
    return c;
  }();
  std::vector<std::vector<P2>> pieces(1);
  pieces.front().reserve(static_cast<std::size_t>(segments) + 1);
  bool lastUp = false;
  for (int i = 0; i <= segments; ++i) {
    P2 c;
    if (segments == 120) {
      c = steps120[static_cast<std::size_t>(i)];
    } else {
      const double t = 2 * kPi * i / segments;
      c = {std::cos(t), std::sin(t)};
    }
    const V3 v = ch * a + sh * (c.x * u + c.y * w);
    const bool up = v.z > 0;
    if (i > 0 && up != lastUp && !pieces.back().empty()) pieces.emplace_back();
    pieces.back().push_back(projected(v));
    lastUp = up;
  }
  // A curve that crossed the primitive: its first and last pieces lie on the
  // same side and join.
  if (pieces.size() > 2) {
    std::vector<P2>& last = pieces.back();
    last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
    pieces.erase(pieces.begin());
  }
  return pieces;
}

}  // namespace graphics

#include "graphics/label_room.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

Box textBox(double x, double y, double w, double h, double a) {
  const double left = x - a * w;
  return {left, y - h, left + w, y + 2};
}

namespace {

bool inside(P2 p, const Box& b) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

double pointToBox(P2 p, const Box& b) {
  const double dx = std::max({b.x0 - p.x, 0.0, p.x - b.x1});
  const double dy = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
  return std::hypot(dx, dy);
}

double pointToSegment(P2 p, const Segment& s) {
  const double vx = s.to.x - s.from.x, vy = s.to.y - s.from.y;
  const double l2 = vx * vx + vy * vy;
  const double t = l2 > 0 ? std::clamp(((p.x - s.from.x) * vx + (p.y - s.from.y) * vy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - s.from.x - t * vx, p.y - s.from.y - t * vy);
}

// Whether the segments a-b and c-d cross.
bool cross(P2 a, P2 b, P2 c, P2 d) {
  auto side = [](P2 p, P2 q, P2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

}  // namespace

double distance(const Segment& s, const Box& b) {
  if (inside(s.from, b) || inside(s.to, b)) return 0;
  const P2 c[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
  double d = std::min(pointToBox(s.from, b), pointToBox(s.to, b));
  for (int i = 0; i < 4; ++i) {
    if (cross(s.from, s.to, c[i], c[(i + 1) % 4])) return 0;
    d = std::min(d, pointToSegment(c[i], s));
  }
  return d;
}

bool clearOf(const Box& b, const std::vector<Segment>& segments, double clearance) {
  return std::all_of(segments.begin(), segments.end(),
                     [&](const Segment& s) { return distance(s, b) > clearance; });
}

}  // namespace graphics

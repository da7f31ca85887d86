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

BoxGrid::BoxGrid(double x0, double y0, double x1, double y1, double cell)
    : x0_(x0),
      y0_(y0),
      cell_(cell),
      nx_(std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell)))),
      ny_(std::max(1, static_cast<int>(std::ceil((y1 - y0) / cell)))),
      first_(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), -1) {
  filed_.reserve(256);
}

namespace {

// The cell of coordinate V on an axis of N cells of size CELL from V0, the
// edge cells holding what lies beyond (and NaN, which meets nothing).
int cellOf(double v, double v0, double cell, int n) {
  // The floor of K is above 0 when K is 1 or more, and n - 1 or more when
  // K is; between, the floor is K's whole part.
  const double k = (v - v0) / cell;
  if (!(k >= 1)) return 0;
  if (k >= n - 1) return n - 1;
  return static_cast<int>(k);
}

}  // namespace

int BoxGrid::column(double x) const { return cellOf(x, x0_, cell_, nx_); }
int BoxGrid::row(double y) const { return cellOf(y, y0_, cell_, ny_); }

// A box meets the cells between those of its corners: two boxes that overlap
// share a point, and so the cell of that point.
BoxGrid::Span BoxGrid::span(const Box& b) const {
  const int i0 = column(b.x0), i1 = column(b.x1), j0 = row(b.y0), j1 = row(b.y1);
  return {std::min(i0, i1), std::max(i0, i1), std::min(j0, j1), std::max(j0, j1)};
}

void BoxGrid::add(const Box& b) {
  const Span s = span(b);
  for (int j = s.j0; j <= s.j1; ++j)
    for (int i = s.i0; i <= s.i1; ++i) {
      int& head = first_[static_cast<std::size_t>(j * nx_ + i)];
      filed_.push_back({b, head});
      head = static_cast<int>(filed_.size() - 1);
    }
}

bool BoxGrid::meets(const Box& b) const {
  const Span s = span(b);
  for (int j = s.j0; j <= s.j1; ++j) {
    for (int i = s.i0; i <= s.i1; ++i) {
      for (int k = first_[static_cast<std::size_t>(j * nx_ + i)]; k >= 0; k = filed_[static_cast<std::size_t>(k)].next)
        if (overlap(b, filed_[static_cast<std::size_t>(k)].box)) return true;
    }
  }
  return false;
}

}  // namespace graphics

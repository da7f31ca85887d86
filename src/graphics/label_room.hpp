#pragma once
// Room for the labels of a picture: the boxes text takes on the screen and
// whether they keep clear of the thick marks drawn near them.
#include <vector>

#include "graphics/stereonet.hpp"

namespace graphics {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen units, y down
};
inline bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The box of a line of text of width W and cap height H whose baseline point
// is (x, y) and whose anchor lies at the fraction A of its width (0 start,
// 0.5 middle, 1 end); 2 units below the baseline for the descenders.
Box textBox(double x, double y, double w, double h, double a);

// A straight stroke from 'from' to 'to', such as the shaft of an arrow.
struct Segment {
  P2 from, to;
};

// Distance between a segment and a box (0 when they meet).
double distance(const Segment& s, const Box& b);

// Whether the box stays more than CLEARANCE from every segment.
bool clearOf(const Box& b, const std::vector<Segment>& segments, double clearance);

// How far a label keeps from the axis of an SHmax arrow: the half-width of
// its head (0.45 of 11) and half its stroke, and a little air.
inline constexpr double kArrowClearance = 8.0;

}  // namespace graphics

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

// Boxes already taken on a picture, filed by the square cells of a grid that
// they meet, so that whether a new box meets one of them is asked of the few
// boxes near it only: the answer is that of overlap() against every box.
// Boxes beyond the grid's area are filed in its edge cells.
class BoxGrid {
 public:
  BoxGrid(double x0, double y0, double x1, double y1, double cell);
  void add(const Box& b);
  // Whether B overlaps a box added.
  bool meets(const Box& b) const;

 private:
  struct Span {
    int i0, i1, j0, j1;
  };
  Span span(const Box& b) const;
  int column(double x) const;
  int row(double y) const;
  double x0_, y0_, cell_;
  int nx_, ny_;
  // Each cell's boxes as a chain through 'filed' from its first entry in
  // 'first' (-1: none), one entry for each cell a box meets.
  struct Entry {
    Box box;
    int next;
  };
  std::vector<int> first_;
  std::vector<Entry> filed_;
};

// How far a label keeps from the axis of an SHmax arrow: the half-width of
// its head (0.45 of 11) and half its stroke, and a little air.
inline constexpr double kArrowClearance = 8.0;

}  // namespace graphics

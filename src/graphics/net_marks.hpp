#pragma once
// What the nets of the page share: the screen place of the projection, the
// frame, the principal axes as stars, SHmax, the deviation colour bar.
#include <string>
#include <vector>

#include "graphics/label_room.hpp"
#include "graphics/page_options.hpp"
#include "graphics/result_view.hpp"
#include "graphics/stereonet.hpp"

namespace graphics {

// Screen place of a point of the projection plane: y grows downward.
struct Net {
  double cx, cy, R;
  P2 at(P2 p) const { return {cx + R * p.x, cy - R * p.y}; }
  // Screen direction of a unit direction of the projection plane.
  static P2 dir(P2 d) { return {d.x, -d.y}; }
};

struct Size {
  double width, height;
  Net net;
};

// Size of a net: full (660 wide, the legend on the right) or small.
Size sizeOf(const PlotOptions& o);
// The opening tag of a picture of class "pic ROLE" of that size.
std::string svgOpen(const Size& s, const char* role);
// Primitive, 10-degree grid (when GRID), ticks, "N" above north (beside it
// when a segment of KEEPCLEAR stands there), a cross at the centre.
std::string frame(const Net& n, bool grid, bool small, const std::vector<Segment>& keepClear);
// Star of k branches (outer radius ro, inner ri) centred at c, one branch up.
std::string starPath(P2 c, int k, double ro, double ri);
// Principal axes: stars of 5, 4 and 3 branches, labelled 1, 2, 3 unless
// small, the labels clear of KEEPCLEAR.
std::string axesMarks(const Net& n, const TensorView& t, bool small, const std::vector<Segment>& keepClear);
// SHmax: two thick arrows outside the primitive pointing at the centre along
// the azimuth, as segments (tail to head), and drawn.
std::vector<Segment> shmaxArrows(const Net& n, double az, bool small);
std::string shmaxMarks(const std::vector<Segment>& arrows, bool small);
// Vertical colour bar of the deviation scale at (x, y), 'h' high.
std::string colourBar(double x, double y, double h);
// Legend of the principal axes at (x, y); moves y below it.
std::string axesLegend(double x, double& y, const TensorView& t);

}  // namespace graphics

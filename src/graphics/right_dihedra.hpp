#pragma once
// The right dihedra of the data: each datum's plane and the plane normal to
// its slip cut the sphere into four quadrants; the two that hold its P axis
// are compressional. A direction that lies in the compressional dihedra of
// nearly every datum is where sigma 1 can be, one in none of them where
// sigma 3 can be. This needs no tensor: it checks the inverse answer.
#include <array>
#include <vector>

#include "graphics/result_view.hpp"
#include "graphics/stereonet.hpp"

namespace graphics {

// Whether the line V lies in the compressional dihedra of the plane of
// downward normal N with hanging-wall slip S: (v . n)(v . s) > 0 (P, along
// n + s, gives 1 . 1). On a boundary plane it lies in neither.
bool compressional(const V3& v, const V3& n, const V3& s);

// Share of DATA in whose compressional dihedra the line V lies, 0 to 1.
double compressionalShare(const std::vector<DatumView>& data, const V3& v);

// The shares on a square grid of CELLS x CELLS over the projection plane
// (row 0 at the north, column 0 at the west), each cell's centre unprojected;
// cells whose centre lies outside the primitive hold -1. Each datum's two
// planes are traced across the rows (see right_dihedra.cpp): a cell whose
// line lies within 0.001 of a plane (as a dot product) may be counted on
// either side of it.
struct DihedraGrid {
  int cells = 0;
  std::vector<double> share;
  // Every centre's share, those outside the primitive taken on it (the
  // horizontal line in their direction): what the contours are drawn from.
  std::vector<double> extended;
  double at(int row, int column) const { return share[static_cast<std::size_t>(row * cells + column)]; }
  // Centre of a cell on the projection plane.
  P2 centre(int row, int column) const;
};
DihedraGrid rightDihedra(const std::vector<DatumView>& data, int cells = 80);

// The line where the share crosses LEVEL (0 to 1), as segments on the
// projection plane: marching squares between the cells' centres over the
// share averaged on the 3 x 3 centres about each (the raw share steps by 1/N
// from cell to cell), at or above LEVEL inside, each crossing placed by
// linear interpolation. Centres outside the primitive take the share of the
// horizontal line in their direction (DihedraGrid::extended), so that the line runs on to the
// primitive (where the picture's mask cuts it); squares with no centre
// within a cell of the primitive are left out.
std::vector<std::array<P2, 2>> shareContour(const DihedraGrid& g, double level);
// The same lines at each of LEVELS, the averaged shares computed once.
std::vector<std::vector<std::array<P2, 2>>> shareContours(const DihedraGrid& g, const std::vector<double>& levels);

}  // namespace graphics

#include "graphics/right_dihedra.hpp"

namespace graphics {

bool compressional(const V3& v, const V3& n, const V3& s) { return dot(v, n) * dot(v, s) > 0; }

double compressionalShare(const std::vector<DatumView>& data, const V3& v) {
  if (data.empty()) return 0;
  int in = 0;
  for (const DatumView& d : data) in += compressional(v, d.normal, d.slip);
  return static_cast<double>(in) / static_cast<double>(data.size());
}

P2 DihedraGrid::centre(int row, int column) const {
  return {-1 + (2.0 * column + 1) / cells, 1 - (2.0 * row + 1) / cells};
}

DihedraGrid rightDihedra(const std::vector<DatumView>& data, int cells) {
  DihedraGrid g;
  g.cells = cells;
  g.share.assign(static_cast<std::size_t>(cells * cells), -1);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const P2 c = g.centre(i, j);
      if (c.x * c.x + c.y * c.y > 1) continue;
      g.share[static_cast<std::size_t>(i * cells + j)] = compressionalShare(data, unprojectPoint(c));
    }
  }
  return g;
}

}  // namespace graphics

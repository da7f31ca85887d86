#include "graphics/right_dihedra.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

bool compressional(const V3& v, const V3& n, const V3& s) { return dot(v, n) * dot(v, s) > 0; }

namespace {

// Each datum's normal and slip side by side, for the grid's many lines.
struct Pair {
  V3 normal, slip;
};

std::vector<Pair> pairsOf(const std::vector<DatumView>& data) {
  std::vector<Pair> out;
  out.reserve(data.size());
  for (const DatumView& d : data) out.push_back({d.normal, d.slip});
  return out;
}

double shareOf(const std::vector<Pair>& data, const V3& v) {
  if (data.empty()) return 0;
  int in = 0;
  for (const Pair& d : data) in += dot(v, d.normal) * dot(v, d.slip) > 0;
  return static_cast<double>(in) / static_cast<double>(data.size());
}

}  // namespace

double compressionalShare(const std::vector<DatumView>& data, const V3& v) { return shareOf(pairsOf(data), v); }

P2 DihedraGrid::centre(int row, int column) const {
  return {-1 + (2.0 * column + 1) / cells, 1 - (2.0 * row + 1) / cells};
}

DihedraGrid rightDihedra(const std::vector<DatumView>& data, int cells) {
  DihedraGrid g;
  g.cells = cells;
  g.share.assign(static_cast<std::size_t>(cells * cells), -1);
  const std::vector<Pair> pairs = pairsOf(data);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const P2 c = g.centre(i, j);
      if (c.x * c.x + c.y * c.y > 1) continue;
      g.share[static_cast<std::size_t>(i * cells + j)] = shareOf(pairs, unprojectPoint(c));
    }
  }
  g.extended = g.share;
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      double& x = g.extended[static_cast<std::size_t>(i * cells + j)];
      if (x >= 0) continue;
      const P2 c = g.centre(i, j);
      const double r = std::hypot(c.x, c.y);
      x = shareOf(pairs, unprojectPoint({c.x / r, c.y / r}));
    }
  }
  return g;
}

std::vector<std::array<P2, 2>> shareContour(const DihedraGrid& g, double level) {
  const int n = g.cells;
  const std::vector<double>& v = g.extended;
  // Averaged over the 3 x 3 centres about each: the share steps by 1/N
  // from cell to cell, and its raw line would be a staircase.
  std::vector<double> mean(v.size());
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      int count = 0;
      for (int a = std::max(0, i - 1); a <= std::min(n - 1, i + 1); ++a) {
        for (int b = std::max(0, j - 1); b <= std::min(n - 1, j + 1); ++b) {
          sum += v[static_cast<std::size_t>(a * n + b)];
          ++count;
        }
      }
      mean[static_cast<std::size_t>(i * n + j)] = sum / count;
    }
  }
  auto at = [&](int i, int j) { return mean[static_cast<std::size_t>(i * n + j)]; };
  // Whether a centre lies within a cell of the primitive: the line is drawn
  // only in squares that touch it.
  auto near = [&](int i, int j) {
    const P2 c = g.centre(i, j);
    return std::hypot(c.x, c.y) <= 1 + 2.0 / n;
  };
  // The crossing on the edge from centre a to centre b.
  auto cut = [&](int ia, int ja, int ib, int jb) {
    const double va = at(ia, ja), vb = at(ib, jb);
    const double t = (level - va) / (vb - va);
    const P2 a = g.centre(ia, ja), b = g.centre(ib, jb);
    return P2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  };
  std::vector<std::array<P2, 2>> out;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = 0; j + 1 < n; ++j) {
      if (!near(i, j) && !near(i, j + 1) && !near(i + 1, j) && !near(i + 1, j + 1)) continue;
      // Corners: top left, top right, bottom right, bottom left.
      const bool in[4] = {at(i, j) >= level, at(i, j + 1) >= level, at(i + 1, j + 1) >= level,
                          at(i + 1, j) >= level};
      // Crossings on the top, right, bottom and left edges, in that order.
      std::vector<P2> x;
      if (in[0] != in[1]) x.push_back(cut(i, j, i, j + 1));
      if (in[1] != in[2]) x.push_back(cut(i, j + 1, i + 1, j + 1));
      if (in[2] != in[3]) x.push_back(cut(i + 1, j + 1, i + 1, j));
      if (in[3] != in[0]) x.push_back(cut(i + 1, j, i, j));
      if (x.size() == 2) {
        out.push_back({x[0], x[1]});
      } else if (x.size() == 4) {
        // A saddle: the mean of the corners says whether the two corners
        // inside are joined through the middle, or cut off one by one.
        const double mean = (at(i, j) + at(i, j + 1) + at(i + 1, j + 1) + at(i + 1, j)) / 4;
        if ((mean >= level) == in[0]) {
          out.push_back({x[0], x[1]});  // cuts off the top right corner
          out.push_back({x[2], x[3]});  // and the bottom left
        } else {
          out.push_back({x[3], x[0]});  // the top left
          out.push_back({x[1], x[2]});  // and the bottom right
        }
      }
    }
  }
  return out;
}

}  // namespace graphics

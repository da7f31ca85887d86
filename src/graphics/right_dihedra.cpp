#include "graphics/right_dihedra.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

namespace {

// The line of each cell of the grid: its centre unprojected, or for a
// centre outside the primitive the horizontal line in its direction.
std::vector<V3> cellLines(const DihedraGrid& g) {
  const int cells = g.cells;
  std::vector<V3> lines(static_cast<std::size_t>(cells * cells));
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const P2 c = g.centre(i, j);
      V3& v = lines[static_cast<std::size_t>(i * cells + j)];
      if (c.x * c.x + c.y * c.y > 1) {
        const double r = std::hypot(c.x, c.y);
        v = unprojectPoint({c.x / r, c.y / r});
      } else {
        v = unprojectPoint(c);
      }
    }
  }
  return lines;
}

// A square block of cells and the cone that holds their lines: unit axis
// and the cosine and sine of its half-angle, widened well beyond rounding.
struct Block {
  int row = 0, column = 0, rows = 0, columns = 0;
  V3 axis;
  double cosine = 0, sine = 0;
};

constexpr int kBlockCells = 4;

std::vector<Block> blocksOf(const std::vector<V3>& lines, int cells, int size) {
  std::vector<Block> blocks;
  for (int i = 0; i < cells; i += size) {
    for (int j = 0; j < cells; j += size) {
      Block b;
      b.row = i;
      b.column = j;
      b.rows = std::min(size, cells - i);
      b.columns = std::min(size, cells - j);
      V3 sum{0, 0, 0};
      for (int a = i; a < i + b.rows; ++a) {
        for (int c = j; c < j + b.columns; ++c) {
          const V3& v = lines[static_cast<std::size_t>(a * cells + c)];
          sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z};
        }
      }
      b.axis = unit(sum);
      double least = 1;
      for (int a = i; a < i + b.rows; ++a)
        for (int c = j; c < j + b.columns; ++c)
          least = std::min(least, dot(b.axis, lines[static_cast<std::size_t>(a * cells + c)]));
      b.cosine = std::max(0.0, least - 1e-9);
      b.sine = std::sqrt(std::max(0.0, 1 - b.cosine * b.cosine)) + 1e-6;
      blocks.push_back(b);
    }
  }
  return blocks;
}

// Whether the plane of normal N (length LENGTH) leaves the whole cone of B
// on one side, by far more than rounding: then every line of B has the sign
// of B's axis, and each dot product with N is at least 1e-9 from zero.
bool oneSide(const Block& b, double axisDot, double length) {
  return std::fabs(axisDot) * b.cosine > b.sine * length + 1e-9;
}

// Two lanes of doubles (GCC's portable vectors, the baseline instruction
// set): each lane computes what compressional() computes for its cell, in
// the same order, so the counts are those of the cell-by-cell loop.
typedef double Lanes __attribute__((vector_size(16)));
typedef std::int64_t Masks __attribute__((vector_size(16)));

// Adds to IN[0] and IN[1] whether the lines (X, Y, Z)[0] and [1] lie in the
// compressional dihedra of the plane of normal N with slip S.
// The normal and the slip of a datum, each coordinate in both lanes.
struct PairLanes {
  Lanes nx, ny, nz, sx, sy, sz;
};

inline void countPair(const double* x, const double* y, const double* z, const PairLanes& d, std::int64_t* in) {
  Lanes vx, vy, vz;
  std::memcpy(&vx, x, sizeof vx);
  std::memcpy(&vy, y, sizeof vy);
  std::memcpy(&vz, z, sizeof vz);
  const Lanes dn = vx * d.nx + vy * d.ny + vz * d.nz;
  const Lanes ds = vx * d.sx + vy * d.sy + vz * d.sz;
  const Masks inside = dn * ds > 0;  // -1 where compressional
  Masks count;
  std::memcpy(&count, in, sizeof count);
  count -= inside;
  std::memcpy(in, &count, sizeof count);
}

// Adds to IN[0] and IN[1] whether the dot products of the lines (X, Y, Z)[0]
// and [1] with V are positive.
inline void countPositive(const double* x, const double* y, const double* z, const Lanes& vx, const Lanes& vy,
                          const Lanes& vz, std::int64_t* in) {
  Lanes lx, ly, lz;
  std::memcpy(&lx, x, sizeof lx);
  std::memcpy(&ly, y, sizeof ly);
  std::memcpy(&lz, z, sizeof lz);
  const Lanes dv = lx * vx + ly * vy + lz * vz;
  const Masks inside = dv > 0;
  Masks count;
  std::memcpy(&count, in, sizeof count);
  count -= inside;
  std::memcpy(in, &count, sizeof count);
}

// Adds to IN the lines of block B whose dot product with V is positive:
// those in the compressional dihedra when the other plane's dot product is
// positive over the whole block (V the datum's vector, or its opposite when
// that product is negative: negation is exact, so the dot product with -V is
// exactly the opposite of that with V).
void countOneSide(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs,
                  const std::vector<V3>& lines, const Block& b, int cells, const V3& v, std::vector<std::int64_t>& in) {
  const Lanes vx{v.x, v.x}, vy{v.y, v.y}, vz{v.z, v.z};
  for (int i = b.row; i < b.row + b.rows; ++i) {
    const std::size_t row = static_cast<std::size_t>(i * cells);
    int j = b.column;
    if (b.columns == kBlockCells) {
      const std::size_t at = row + static_cast<std::size_t>(j);
      countPositive(&xs[at], &ys[at], &zs[at], vx, vy, vz, &in[at]);
      countPositive(&xs[at + 2], &ys[at + 2], &zs[at + 2], vx, vy, vz, &in[at + 2]);
      continue;
    }
    for (; j + 2 <= b.column + b.columns; j += 2) {
      const std::size_t at = row + static_cast<std::size_t>(j);
      countPositive(&xs[at], &ys[at], &zs[at], vx, vy, vz, &in[at]);
    }
    for (; j < b.column + b.columns; ++j) {
      const std::size_t at = row + static_cast<std::size_t>(j);
      in[at] += dot(lines[at], v) > 0;
    }
  }
}

}  // namespace

DihedraGrid rightDihedra(const std::vector<DatumView>& data, int cells) {
  DihedraGrid g;
  g.cells = cells;
  const std::size_t size = static_cast<std::size_t>(cells * cells);
  const std::vector<V3> lines = cellLines(g);
  // Compressional data of each cell: counted block by block where neither
  // plane of a datum cuts the block's cone (both dot products keep their
  // sign over it), first on blocks of 8 x 8 cells, then on their blocks of
  // 4 x 4; and line by line, as compressional() decides, in the blocks that
  // a plane cuts.
  std::vector<std::int64_t> in(size, 0);
  // The lines' coordinates apart, for two cells at a time.
  std::vector<double> xs(size), ys(size), zs(size);
  for (std::size_t k = 0; k < size; ++k) xs[k] = lines[k].x, ys[k] = lines[k].y, zs[k] = lines[k].z;
  const std::vector<Block> coarse = blocksOf(lines, cells, 2 * kBlockCells);
  const std::vector<Block> fine = blocksOf(lines, cells, kBlockCells);
  const int fineColumns = (cells + kBlockCells - 1) / kBlockCells;
  std::vector<int> coarseIn(coarse.size(), 0), fineIn(fine.size(), 0);
  for (const DatumView& d : data) {
    const double nLength = std::sqrt(dot(d.normal, d.normal)), sLength = std::sqrt(dot(d.slip, d.slip));
    const PairLanes lanes{Lanes{d.normal.x, d.normal.x}, Lanes{d.normal.y, d.normal.y}, Lanes{d.normal.z, d.normal.z},
                          Lanes{d.slip.x, d.slip.x},     Lanes{d.slip.y, d.slip.y},     Lanes{d.slip.z, d.slip.z}};
    // Whether B lies on one side of both planes; then whether compressional.
    const auto uniform = [&](const Block& b, int& count) {
      const double an = dot(b.axis, d.normal), as = dot(b.axis, d.slip);
      if (!oneSide(b, an, nLength) || !oneSide(b, as, sLength)) return false;
      count += (an > 0) == (as > 0);
      return true;
    };
    for (std::size_t c = 0; c < coarse.size(); ++c) {
      const Block& outer = coarse[c];
      if (uniform(outer, coarseIn[c])) continue;
      for (int fi = outer.row / kBlockCells; fi * kBlockCells < outer.row + outer.rows; ++fi) {
        for (int fj = outer.column / kBlockCells; fj * kBlockCells < outer.column + outer.columns; ++fj) {
          const std::size_t k = static_cast<std::size_t>(fi * fineColumns + fj);
          const Block& b = fine[k];
          const double an = dot(b.axis, d.normal), as = dot(b.axis, d.slip);
          const bool nSide = oneSide(b, an, nLength), sSide = oneSide(b, as, sLength);
          if (nSide && sSide) {
            fineIn[k] += (an > 0) == (as > 0);
            continue;
          }
          if (nSide || sSide) {
            // One plane leaves the block on one side: every line's dot
            // product with its vector has the sign of the axis's and lies
            // more than 1e-9 from zero, so the product of the two is
            // positive where the other dot product is positive on that side.
            const V3& v = nSide ? d.slip : d.normal;
            const bool positive = (nSide ? an : as) > 0;
            countOneSide(xs, ys, zs, lines, b, cells, positive ? v : V3{-v.x, -v.y, -v.z}, in);
            continue;
          }
          for (int i = b.row; i < b.row + b.rows; ++i) {
            int j = b.column;
            const std::size_t row = static_cast<std::size_t>(i * cells);
            if (b.columns == kBlockCells) {
              const std::size_t at = row + static_cast<std::size_t>(j);
              countPair(&xs[at], &ys[at], &zs[at], lanes, &in[at]);
              countPair(&xs[at + 2], &ys[at + 2], &zs[at + 2], lanes, &in[at + 2]);
              continue;
            }
            for (; j + 2 <= b.column + b.columns; j += 2) {
              const std::size_t at = row + static_cast<std::size_t>(j);
              countPair(&xs[at], &ys[at], &zs[at], lanes, &in[at]);
            }
            for (; j < b.column + b.columns; ++j) {
              const std::size_t at = static_cast<std::size_t>(i * cells + j);
              const V3& v = lines[at];
              in[at] += dot(v, d.normal) * dot(v, d.slip) > 0;
            }
          }
        }
      }
    }
  }
  for (const auto* level : {&coarse, &fine}) {
    const std::vector<int>& counts = level == &coarse ? coarseIn : fineIn;
    for (std::size_t k = 0; k < level->size(); ++k) {
      const Block& b = (*level)[k];
      for (int i = b.row; i < b.row + b.rows; ++i)
        for (int j = b.column; j < b.column + b.columns; ++j) in[static_cast<std::size_t>(i * cells + j)] += counts[k];
    }
  }
  const auto share = [&](std::size_t at) {
    return data.empty() ? 0.0 : static_cast<double>(in[at]) / static_cast<double>(data.size());
  };
  g.share.assign(size, -1);
  g.extended.assign(size, -1);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const std::size_t at = static_cast<std::size_t>(i * cells + j);
      const P2 c = g.centre(i, j);
      if (c.x * c.x + c.y * c.y <= 1) g.share[at] = share(at);
      g.extended[at] = share(at);
    }
  }
  return g;
}

namespace {

// What the contours of a grid share whatever their level: the share
// averaged on the 3 x 3 centres about each (the raw share steps by 1/N from
// cell to cell, and its raw line would be a staircase), and whether each
// centre lies within a cell of the primitive (the lines are drawn only in
// squares that touch it).
struct ContourField {
  std::vector<double> mean;
  std::vector<char> near;
};

ContourField contourField(const DihedraGrid& g) {
  const int n = g.cells;
  const std::vector<double>& v = g.extended;
  ContourField f;
  f.mean.resize(v.size());
  f.near.resize(v.size());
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
      f.mean[static_cast<std::size_t>(i * n + j)] = sum / count;
      const P2 c = g.centre(i, j);
      f.near[static_cast<std::size_t>(i * n + j)] = std::hypot(c.x, c.y) <= 1 + 2.0 / n;
    }
  }
  return f;
}

std::vector<std::array<P2, 2>> contourAt(const DihedraGrid& g, const ContourField& f, double level) {
  const int n = g.cells;
  auto at = [&](int i, int j) { return f.mean[static_cast<std::size_t>(i * n + j)]; };
  auto near = [&](int i, int j) { return f.near[static_cast<std::size_t>(i * n + j)] != 0; };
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
      if (in[0] == in[1] && in[1] == in[2] && in[2] == in[3]) continue;
      // Crossings on the top, right, bottom and left edges, in that order.
      P2 x[4];
      int k = 0;
      if (in[0] != in[1]) x[k++] = cut(i, j, i, j + 1);
      if (in[1] != in[2]) x[k++] = cut(i, j + 1, i + 1, j + 1);
      if (in[2] != in[3]) x[k++] = cut(i + 1, j + 1, i + 1, j);
      if (in[3] != in[0]) x[k++] = cut(i + 1, j, i, j);
      if (k == 2) {
        out.push_back({x[0], x[1]});
      } else if (k == 4) {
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

}  // namespace

std::vector<std::array<P2, 2>> shareContour(const DihedraGrid& g, double level) {
  return contourAt(g, contourField(g), level);
}

std::vector<std::vector<std::array<P2, 2>>> shareContours(const DihedraGrid& g, const std::vector<double>& levels) {
  const ContourField f = contourField(g);
  std::vector<std::vector<std::array<P2, 2>>> out;
  out.reserve(levels.size());
  for (const double level : levels) out.push_back(contourAt(g, f, level));
  return out;
}

}  // namespace graphics

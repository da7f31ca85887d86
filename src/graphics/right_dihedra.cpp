#include "graphics/right_dihedra.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

namespace {

// The centres of the cells (k, k): x of column k and y of row k, as
// centre() gives them.
std::vector<P2> diagonalCentres(const DihedraGrid& g) {
  std::vector<P2> out(static_cast<std::size_t>(g.cells));
  for (int k = 0; k < g.cells; ++k) out[static_cast<std::size_t>(k)] = g.centre(k, k);
  return out;
}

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

// A datum's compressional cells, row by row. The cells where the line's dot
// product with a plane's vector W is positive form a region of the net
// bounded by the plane's great circle (inside the primitive) and, beyond
// it, the two rays out from where the circle meets the primitive (a cell
// outside takes the horizontal line in its direction). That boundary is
// traced as one line: the ray in from 2u, the circle in steps of 3.6 degrees
// from u to -u, the ray out to -2u (u the strike, horizontal in the plane);
// beyond 2u and -2u it passes no cell. Along a row the side changes where
// the line crosses the row, and the datum's cells are compressional where
// both planes' sides agree: a row's cells are those of its left end,
// flipped at each crossing of either plane. (Along a row inside the
// primitive, the dot product over the line's factor sqrt(2 - r^2) is
// linear plus a convex function of x, so a row meets each circle at most
// twice.) The traced circle departs from the true one by less than 0.001
// as a dot product: only a cell that close to a plane may be counted on
// the other side of it.
constexpr int kCircleSteps = 50;

// cos t and sin t of the circle's steps t = pi k / kCircleSteps.
const std::array<P2, kCircleSteps + 1>& circleSteps() {
  static const std::array<P2, kCircleSteps + 1> steps = [] {
    std::array<P2, kCircleSteps + 1> out{};
    for (int k = 0; k <= kCircleSteps; ++k) {
      const double t = kPi * k / kCircleSteps;
      out[static_cast<std::size_t>(k)] = {std::cos(t), std::sin(t)};
    }
    return out;
  }();
  return steps;
}

// The grid's rows as the tracing needs them.
struct Rows {
  int cells = 0, words = 0;  // words hold a column beyond the last cell
  std::vector<double> y;     // each row's centre
  double left = 0;        // the rows' left end, half a cell beyond the grid
};

// Whether W's plane lies too near the horizontal to be traced (its circle
// is then the primitive itself); a null W too.
bool flat(const V3& w) { return !(std::hypot(w.x, w.y) > 1e-9 * std::sqrt(dot(w, w))); }

// Whether the dot product of W with the horizontal line (left, y) at a
// row's left end is positive: the row's side there. The rows are taken a
// hair above their centres (a point level with a row counts below it, see
// the ranks), so a product of exactly 0 takes the sign of w.y.
inline bool leftSide(const Rows& rows, const V3& w, std::size_t row) {
  const double d = w.x * rows.left + w.y * rows.y[row];
  return d > 0 || (d == 0 && w.y > 0);
}

// The rows' left-end sides of W's plane, as leftSide() gives them: the
// product there is linear in the row's y and each rounding keeps its order,
// so the side changes at most once down the rows: row I's side is FIRST
// before row CHANGE and the other after.
struct LeftSides {
  bool first = false;
  int change = 0;
  bool at(int i) const { return first != (i >= change); }
};

LeftSides leftSides(const Rows& rows, const V3& w) {
  LeftSides s;
  if (rows.cells == 0) return s;
  s.first = leftSide(rows, w, 0);
  int lo = 1, hi = rows.cells;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (leftSide(rows, w, static_cast<std::size_t>(mid)) != s.first) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  s.change = lo;
  return s;
}

// Flips in FLIPS (row by row, WORDS each) the cells from each crossing of
// W's plane with a row onwards.
void tracePlane(const Rows& rows, const V3& w, const LeftSides& sides, std::vector<std::uint64_t>& flips) {
  const int cells = rows.cells, words = rows.words;
  const double horizontal = std::hypot(w.x, w.y);
  const V3 u{-w.y / horizontal, w.x / horizontal, 0};
  V3 e = unit(cross(w, u));
  if (e.z > 0) e = {-e.x, -e.y, -e.z};
  const double half = 0.5 * cells;
  // Rows whose centre lies above a point or level with it: rows 0 ..
  // rank - 1, that is floor((1 - y) cells / 2 + 1/2) within 0 .. cells. One
  // rank a point, so that consecutive segments agree on the rows they
  // cross; any monotone rounding will do.
  const auto rankOf = [&](double y) {
    const double z = (1 - y) * half + 0.5;
    return z <= 0 ? 0 : z >= cells ? cells : static_cast<int>(z);
  };
  // On the circle |y| <= 1, so z lies within 0.5 .. cells + 0.5.
  const auto circleRank = [&](double y) { return std::min(static_cast<int>((1 - y) * half + 0.5), cells); };
  // A crossing with row I at X flips the cells from the first whose centre
  // lies right of X.
  const auto flip = [&](int i, double x) {
    const double c = (x + 1) * half + 0.5;
    if (!(c < cells + 1)) return;
    const int j = c > 0 ? static_cast<int>(c) : 0;
    flips[static_cast<std::size_t>(i * words + j / 64)] ^= std::uint64_t{1} << (j % 64);
  };
  // The rays, from 2u in to u and from -u out to -2u: each meets a row at
  // x0 where w.x x0 + w.y y = 0, right of the row's left end where the dot
  // product there has the sign of -w.x (read from the same product as the
  // row's side, so that the two never disagree).
  const auto ray = [&](P2 a, P2 b, int rankA, int rankB) {
    const int first = std::min(rankA, rankB), last = std::max(rankA, rankB);
    if (first == last) return;
    const double slope = (b.x - a.x) / (b.y - a.y);
    for (int i = first; i < last; ++i) {
      if (sides.at(i) == (w.x > 0)) continue;
      flip(i, a.x + (rows.y[static_cast<std::size_t>(i)] - a.y) * slope);
    }
  };
  const P2 out{2 * u.x, 2 * u.y};
  const P2 uAt{u.x, u.y};
  const int rankU = rankOf(u.y), rankMinusU = rankOf(-u.y);
  ray(out, uAt, rankOf(out.y), rankU);
  // The circle's points from u (k = 0) to -u (k = kCircleSteps), and the
  // rows above each: the points at t and 180 - t share their factor q and
  // their products (cos t, hence the strike's part, only changes sign).
  constexpr int last = kCircleSteps;
  const auto& steps = circleSteps();
  P2 at[last + 1];
  int rank[last + 1];
  at[0] = uAt;
  rank[0] = rankU;
  at[last] = {-u.x, -u.y};
  rank[last] = rankMinusU;
  for (int k = 1; 2 * k <= last; ++k) {
    const P2 cs = steps[static_cast<std::size_t>(k)];
    const double q = 1 / std::sqrt(1 - cs.y * e.z);
    const double sx = cs.x * u.x, sy = cs.x * u.y, dx = cs.y * e.x, dy = cs.y * e.y;
    at[k] = {(sx + dx) * q, (sy + dy) * q};
    rank[k] = circleRank(at[k].y);
    if (2 * k == last) continue;
    at[last - k] = {(dx - sx) * q, (dy - sy) * q};
    rank[last - k] = circleRank(at[last - k].y);
  }
  for (int k = 1; k <= last; ++k) {
    const int rankA = rank[k - 1], rankB = rank[k];
    if (rankA == rankB) continue;
    const P2 a = at[k - 1], b = at[k];
    // Along the segment row by row: the crossing's place in cells, C,
    // moves by the slope from row to row (rows lie 2 / cells apart).
    const int first = std::min(rankA, rankB), end = std::max(rankA, rankB);
    const double slope = (b.x - a.x) / (b.y - a.y);
    double c = (a.x + (rows.y[static_cast<std::size_t>(first)] - a.y) * slope + 1) * half + 0.5;
    // The circle lies within the primitive, right of the rows' left end
    // and left of the spare column: every crossing counts.
    std::uint64_t* row = &flips[static_cast<std::size_t>(first * words)];
    for (int i = first; i < end; ++i, c -= slope, row += words) {
      const auto j = static_cast<unsigned>(static_cast<int>(c));
      row[j >> 6] ^= std::uint64_t{1} << (j & 63);
    }
  }
  ray({-u.x, -u.y}, {-out.x, -out.y}, rankMinusU, rankOf(-out.y));
}

}  // namespace

DihedraGrid rightDihedra(const std::vector<DatumView>& data, int cells) {
  DihedraGrid g;
  g.cells = cells;
  const std::size_t size = static_cast<std::size_t>(cells * cells);
  // The cells' lines, for a datum whose plane is too flat to trace.
  std::vector<V3> lines;
  Rows rows;
  rows.cells = cells;
  rows.words = cells / 64 + 1;  // a spare column beyond the last
  rows.left = -1 - 0.5 / cells;
  for (int i = 0; i < cells; ++i) rows.y.push_back(1 - (2.0 * i + 1) / cells);
  const std::size_t rowWords = static_cast<std::size_t>(rows.words), width = static_cast<std::size_t>(cells) + 1;
  std::vector<std::uint64_t> flips(static_cast<std::size_t>(cells) * rowWords);
  // Each row's count of compressional data as its changes from cell to
  // cell: a datum adds 1 where a run of its compressional cells begins and
  // takes 1 where it ends.
  std::vector<int> change(static_cast<std::size_t>(cells) * width, 0);
  std::vector<int> in(size, 0);
  for (const DatumView& d : data) {
    if (flat(d.normal) || flat(d.slip)) {
      if (lines.empty()) lines = cellLines(g);
      for (std::size_t k = 0; k < size; ++k) in[k] += compressional(lines[k], d.normal, d.slip);
      continue;
    }
    const LeftSides normalSides = leftSides(rows, d.normal), slipSides = leftSides(rows, d.slip);
    tracePlane(rows, d.normal, normalSides, flips);
    tracePlane(rows, d.slip, slipSides, flips);
    std::uint64_t* word = flips.data();
    for (int i = 0; i < cells; ++i) {
      // Compressional at the row's left end where both sides agree; then
      // in turn out and in at each crossing of either plane (the flips
      // cleared for the next datum as they are read).
      int* row = &change[static_cast<std::size_t>(i) * width];
      int inside = normalSides.at(i) == slipSides.at(i);
      row[0] += inside;
      for (std::size_t k = 0; k < rowWords; ++k, ++word) {
        for (std::uint64_t bits = *word; bits != 0; bits &= bits - 1) {
          inside ^= 1;
          row[64 * k + static_cast<std::size_t>(__builtin_ctzll(bits))] += 2 * inside - 1;
        }
        *word = 0;
      }
    }
  }
  for (int i = 0; i < cells; ++i) {
    int count = 0;
    for (int j = 0; j < cells; ++j) {
      count += change[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)];
      in[static_cast<std::size_t>(i * cells + j)] += count;
    }
  }
  const auto share = [&](std::size_t at) {
    return data.empty() ? 0.0 : static_cast<double>(in[at]) / static_cast<double>(data.size());
  };
  g.share.assign(size, -1);
  g.extended.assign(size, -1);
  const std::vector<P2> centres = diagonalCentres(g);
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const std::size_t at = static_cast<std::size_t>(i * cells + j);
      const double x = centres[static_cast<std::size_t>(j)].x, y = centres[static_cast<std::size_t>(i)].y;
      const double value = share(at);
      if (x * x + y * y <= 1) g.share[at] = value;
      g.extended[at] = value;
    }
  }
  return g;
}

namespace {

// What the contours of a grid share whatever their level: the share
// averaged on the 3 x 3 centres about each (the raw share steps by 1/N from
// cell to cell, and its raw line would be a staircase).
struct ContourField {
  std::vector<double> mean;
  std::vector<P2> centres;  // of the cells (k, k), as diagonalCentres()
};

ContourField contourField(const DihedraGrid& g) {
  const int n = g.cells;
  const std::vector<double>& v = g.extended;
  ContourField f;
  f.mean.resize(v.size());
  f.centres = diagonalCentres(g);
  // The mean of the centres about (I, J) within the grid, row by row.
  const auto edgeMean = [&](int i, int j) {
    double sum = 0;
    int count = 0;
    for (int a = std::max(0, i - 1); a <= std::min(n - 1, i + 1); ++a) {
      for (int b = std::max(0, j - 1); b <= std::min(n - 1, j + 1); ++b) {
        sum += v[static_cast<std::size_t>(a * n + b)];
        ++count;
      }
    }
    return sum / count;
  };
  for (int i = 0; i < n; ++i) {
    double* mean = &f.mean[static_cast<std::size_t>(i * n)];
    if (i == 0 || i + 1 == n || n < 3) {
      for (int j = 0; j < n; ++j) mean[j] = edgeMean(i, j);
    } else {
      // Inside the grid: the nine centres, in the order of the edges' sum.
      mean[0] = edgeMean(i, 0);
      const double* up = &v[static_cast<std::size_t>((i - 1) * n)];
      const double* mid = up + n;
      const double* down = mid + n;
      for (int j = 1; j + 1 < n; ++j) {
        const double sum = ((((((((0.0 + up[j - 1]) + up[j]) + up[j + 1]) + mid[j - 1]) + mid[j]) + mid[j + 1]) +
                             down[j - 1]) +
                            down[j]) +
                           down[j + 1];
        mean[j] = sum / 9;
      }
      mean[n - 1] = edgeMean(i, n - 1);
    }
  }
  return f;
}

// Whether the centre (X, Y) lies within a cell of the primitive, on a grid
// of N cells (the lines are drawn only in squares that touch it); the
// square root only where the squares cannot tell.
bool nearPrimitive(double x, double y, int n) {
  const double reach = 1 + 2.0 / n;
  const double r2 = x * x + y * y;
  return r2 < reach * reach - 1e-9 ? true : r2 > reach * reach + 1e-9 ? false : std::hypot(x, y) <= reach;
}

// The contours at LEVELS, one list of segments each, in one pass over the
// squares of centres (i, j) to (i + 1, j + 1), row by row.
std::vector<std::vector<std::array<P2, 2>>> contoursAt(const DihedraGrid& g, const ContourField& f,
                                                       const std::vector<double>& levels) {
  const int n = g.cells;
  const double* mean = f.mean.data();
  const std::vector<P2>& centres = f.centres;
  std::vector<std::vector<std::array<P2, 2>>> out(levels.size());
  // How many levels each centre reaches: a level crosses a square only if
  // its corners reach different numbers of levels.
  std::vector<unsigned char> reached(f.mean.size(), 0);
  for (std::size_t k = 0; k < reached.size(); ++k) {
    unsigned count = 0;
    for (const double level : levels) count += mean[k] >= level;
    reached[k] = static_cast<unsigned char>(count);
  }
  for (int i = 0; i + 1 < n; ++i) {
    const double* top = mean + static_cast<std::size_t>(i * n);
    const double* bottom = top + n;
    const unsigned char* reachedTop = &reached[static_cast<std::size_t>(i * n)];
    const unsigned char* reachedBottom = reachedTop + n;
    const double yTop = centres[static_cast<std::size_t>(i)].y, yBottom = centres[static_cast<std::size_t>(i + 1)].y;
    for (int j = 0; j + 1 < n; ++j) {
      // Squares no level crosses, and squares far from the primitive.
      const unsigned r = reachedTop[j];
      if (reachedTop[j + 1] == r && reachedBottom[j] == r && reachedBottom[j + 1] == r) continue;
      const double xLeft = centres[static_cast<std::size_t>(j)].x, xRight = centres[static_cast<std::size_t>(j + 1)].x;
      if (!nearPrimitive(xLeft, yTop, n) && !nearPrimitive(xRight, yTop, n) && !nearPrimitive(xLeft, yBottom, n) &&
          !nearPrimitive(xRight, yBottom, n))
        continue;
      // Corners: top left, top right, bottom right, bottom left.
      const double corner[4] = {top[j], top[j + 1], bottom[j + 1], bottom[j]};
      const P2 at[4] = {{xLeft, yTop}, {xRight, yTop}, {xRight, yBottom}, {xLeft, yBottom}};
      for (std::size_t l = 0; l < levels.size(); ++l) {
        // A level with every corner on one side of it crosses no edge.
        const double level = levels[l];
        const bool in[4] = {corner[0] >= level, corner[1] >= level, corner[2] >= level, corner[3] >= level};
        // The crossing on the edge from corner a to corner b.
        const auto cut = [&](int a, int b) {
          const double va = corner[a], vb = corner[b];
          const double t = (level - va) / (vb - va);
          return P2{at[a].x + t * (at[b].x - at[a].x), at[a].y + t * (at[b].y - at[a].y)};
        };
        // Crossings on the top, right, bottom and left edges, in that order.
        P2 x[4];
        int k = 0;
        if (in[0] != in[1]) x[k++] = cut(0, 1);
        if (in[1] != in[2]) x[k++] = cut(1, 2);
        if (in[2] != in[3]) x[k++] = cut(2, 3);
        if (in[3] != in[0]) x[k++] = cut(3, 0);
        std::vector<std::array<P2, 2>>& segments = out[l];
        if (k == 2) {
          segments.push_back({x[0], x[1]});
        } else if (k == 4) {
          // A saddle: the mean of the corners says whether the two corners
          // inside are joined through the middle, or cut off one by one.
          const double centre = (corner[0] + corner[1] + corner[2] + corner[3]) / 4;
          if ((centre >= level) == in[0]) {
            segments.push_back({x[0], x[1]});  // cuts off the top right corner
            segments.push_back({x[2], x[3]});  // and the bottom left
          } else {
            segments.push_back({x[3], x[0]});  // the top left
            segments.push_back({x[1], x[2]});  // and the bottom right
          }
        }
      }
    }
  }
  return out;
}

}  // namespace

std::vector<std::array<P2, 2>> shareContour(const DihedraGrid& g, double level) {
  return contoursAt(g, contourField(g), {level}).front();
}

std::vector<std::vector<std::array<P2, 2>>> shareContours(const DihedraGrid& g, const std::vector<double>& levels) {
  return contoursAt(g, contourField(g), levels);
}

}  // namespace graphics

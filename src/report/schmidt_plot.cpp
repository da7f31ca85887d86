// Lower-hemisphere Schmidt-net character plot of the principal axes.
#include "report/schmidt_plot.hpp"

#include <cmath>

#include "layout/io.hpp"
#include "context/run_context.hpp"

namespace report {

namespace {

constexpr int NCOL = 66;
constexpr int NROW = 42;
constexpr char ib = ' ';           // background
constexpr char ip = '.';           // outline of the net
constexpr char i123[] = "+.-";     // final axes of SIGMA(1), SIGMA(2), SIGMA(3)
constexpr char id = '*';           // centre of the net
constexpr char ii[] = "123";       // axes of each datum's nearest tensor
constexpr float DEGRAD = angles::DEGRAD_PLOT;

using Grid = FArray<char, NCOL, NROW>;

// Puts C in cell (trunc(X) + dc, trunc(Y) + dr), truncated toward zero; a cell
// outside the 66 x 42 grid, or a coordinate that is not a number, is dropped.
void put(Grid& GRID, float X, float Y, int dc, int dr, char C) {
  if (!(X > -1000.0f && X < 1000.0f && Y > -1000.0f && Y < 1000.0f)) return;
  const int c = static_cast<int>(X) + dc;
  const int r = static_cast<int>(Y) + dr;
  if (c < 1 || c > NCOL || r < 1 || r > NROW) return;
  GRID(c, r) = C;
}

// Equal-area projection of the line of plunge P and azimuth D (degrees):
//   x = cos p sin d, y = cos p cos d, z = sin p;  x, y divided by sqrt(1 + z);
//   column 34 + 33x, row 21 + 19.8y (before truncation).
// With FOLD, a line pointing upward (z < 0) is replaced by its opposite.
void project(float P, float D, bool FOLD, float& X, float& Y) {
  const float p = DEGRAD * P;
  const float d = DEGRAD * D;
  float x = std::cos(p) * std::sin(d);
  float y = std::cos(p) * std::cos(d);
  float z = std::sin(p);
  if (FOLD && z < 0.0f) {
    x = -x;
    y = -y;
    z = -z;
  }
  const float s = std::sqrt(1.0f + z);
  x = x / s;
  y = y / s;
  X = 34.0f + 33.0f * x;
  Y = 21.0f + 19.8f * y;
}

}  // namespace

// Outline: 301 points at angle 0.02094373(i-1), cell (34 + 33 cos a, 21 + 19.8 sin a).
// Then the axes of every datum's nearest tensor (one cell, "1", "2", "3"),
// then the final axes as plus-shaped marks "+", ".", "-", then the centre "*".
// Rows are written from 42 (north) down to 1 (south).
void GRAP(RunContext& run, const AxisTable& PENST, const AxisTable& DIRST, int NDATA, const Vec3& PEN,
          const Vec3& DIRE) {
  layout::write(run.io, REPORT_UNIT, "(//,10X,80A1,//)", layout::characters(run.MODI2.TITRE.c, 80));

  Grid GRID;
  for (char& c : GRID) c = ib;

  for (int i = 1; i <= 301; ++i) {
    const float a = 0.02094373f * static_cast<float>(i - 1);
    put(GRID, 34.0f + 33.0f * std::cos(a), 21.0f + 19.8f * std::sin(a), 0, 0, ip);
  }

  for (int K = 1; K <= NDATA; ++K) {
    for (int L = 1; L <= 3; ++L) {
      float X, Y;
      project(PENST(L, K), DIRST(L, K), true, X, Y);
      put(GRID, X, Y, 0, 0, ii[L - 1]);
    }
  }

  for (int k = 1; k <= 3; ++k) {
    float X, Y;
    project(PEN(k), DIRE(k), false, X, Y);
    const char mark = i123[k - 1];
    put(GRID, X, Y, 0, 0, mark);
    put(GRID, X, Y, 1, 0, mark);
    put(GRID, X, Y, -1, 0, mark);
    put(GRID, X, Y, 0, -1, mark);
    put(GRID, X, Y, 0, 1, mark);
  }

  GRID(34, 21) = id;

  for (int row = NROW; row >= 1; --row) {
    layout::write(run.io, REPORT_UNIT, "(10X,73A1)", layout::characters(&GRID(1, row), NCOL));
  }

  layout::listWrite(run.io, REPORT_UNIT, "   SIGMA1 = ", std::string_view(&i123[0], 1));
  layout::listWrite(run.io, REPORT_UNIT, "   SIGMA2 = ", std::string_view(&i123[1], 1));
  layout::listWrite(run.io, REPORT_UNIT, "   SIGMA3 = ", std::string_view(&i123[2], 1));
}

}  // namespace report

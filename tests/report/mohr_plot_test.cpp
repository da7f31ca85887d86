// Mohr-circle plot: circles, data characters and legend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/tensor.hpp"
#include "report/mohr_plot.hpp"
#include "report_capture.hpp"
#include "context/run_context.hpp"

using namespace model;
using namespace report;

namespace {

// Rows 16 to 40 of the large circle, from SIGMA(3) at column 1 to SIGMA(1)
// at column 66 of the axis row: the same for every R.
const std::vector<std::string> LARGE_CIRCLE = {
    "                                                                  ",
    "                                                                  ",
    "                                                                  ",
    "                                                                  ",
    "                      .. . .. .. .. .. . ..                       ",
    "                   ..                       ..                    ",
    "                . .                           . .                 ",
    "              ..                                 ..               ",
    "           ..                                       ..            ",
    "          .                                           .           ",
    "        ..                                             ..         ",
    "       .                                                 .        ",
    "      .                                                   .       ",
    "    ..                                                     ..     ",
    "   .                                                         .    ",
    "   .                                                         .    ",
    "  .                                                           .   ",
    " .                                                             .  ",
    " .                                                             .  ",
    ".                                                               . ",
    ".                                                               . ",
    ".                                                               . ",
    ".                                                               . ",
    ".                                                               . ",
    ".----------------------------------------------------------------.",
};

// Rows 30 to 40 of the two small circles of R = 0.5 (SIGMA = 0.5, 0, -0.5),
// laid over the large circle: they meet the axis row at column 33. Under
// R = 0 and R = 1 one small circle coincides with the large one and the
// other collapses onto one end of the axis row (column 1, resp. 66), a point
// the large circle already has: nothing is laid over it.
const std::vector<std::string> SMALL_CIRCLES_HALF = {
    "         ..............                   ..............          ",
    "       ...             ...             ...             ...        ",
    "     ..                   ..         ..                   ..      ",
    "   ..                      ..       ..                      ..    ",
    "  ..                         ..   ..                         ..   ",
    " .                            .   .                            .  ",
    " .                             . .                             .  ",
    "                               ...                                ",
    "                                .                                 ",
    "                                .                                 ",
    "                                .                                 ",
};

// Rows 16 to 40 of the circles of R: the small circles' points laid over
// the large circle.
std::vector<std::string> circles(float R) {
  std::vector<std::string> rows = LARGE_CIRCLE;
  if (R != 0.5f) return rows;
  for (std::size_t r = 0; r < SMALL_CIRCLES_HALF.size(); ++r) {
    std::string& row = rows[rows.size() - SMALL_CIRCLES_HALF.size() + r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (SMALL_CIRCLES_HALF[r][c] != ' ') row[c] = SMALL_CIRCLES_HALF[r][c];
    }
  }
  return rows;
}

struct Legend {
  char c;
  std::vector<int> data;
};

std::vector<std::string> plot(std::vector<std::string> rows, const std::vector<Cell>& cells,
                              const std::vector<Legend>& legend) {
  for (const Cell& k : cells) rows[static_cast<std::size_t>(k.row - 16)][static_cast<std::size_t>(k.col - 1)] = k.c;
  std::vector<std::string> r = {"          REPRESENTATION SUR CERCLE DE MOHR", "   "};
  for (const std::string& row : rows) r.push_back(" " + row);
  for (const Legend& l : legend) {
    std::string s = std::string(" LE CARACTERE ") + l.c + " CORRESPOND AUX DONNEES";
    for (int d : l.data) {
      std::string n = std::to_string(d);
      s += blanks(4 - static_cast<int>(n.size())) + n;
    }
    r.push_back(s);
  }
  return r;
}

// Tensor of R with axes east, north, vertical; data K = 1..N with NUM(K) = K
// and the ranking IORD(r) = r unless given.
void setUp(RunContext& run, float R, const std::vector<std::vector<float>>& normals) {
  CHANG(run, R, 0.0f, 0.0f, 0.0f);
  const int N = static_cast<int>(normals.size());
  run.TIR.NDATA = N;
  run.IND.IND = N;
  for (int K = 1; K <= N; ++K) {
    for (int j = 1; j <= 3; ++j) run.TIR.NORMAL(K, j) = normals[static_cast<std::size_t>(K - 1)][static_cast<std::size_t>(j - 1)];
    run.MODI1.NUM(K) = K;
    run.TAB.IORD(K) = K;
  }
}

// Downward normal whose point falls in the middle of cell (col, row) under
// R = 0.5 (T = diag(0.5, 0, -0.5)): with a = n1^2, c = n3^2,
// SN = (a - c)/2 and t.t = (a + c)/4.
std::vector<float> normalInCell(int col, int row) {
  const double SN = -0.5 + (col - 0.5) / 65.0;
  const double TAU = (39.5 - row) / 40.0;
  const double s = 2.0 * (TAU * TAU + SN * SN);
  const double a = s + SN, c = s - SN;
  return {static_cast<float>(std::sqrt(a)), static_cast<float>(std::sqrt(1.0 - a - c)),
          static_cast<float>(-std::sqrt(c))};
}

// Cells free of circle points under R = 0.5: rows 24 to 29, columns 15 to 50.
Cell freeCell(int i) { return {15 + i % 36, 24 + i / 36, ' '}; }

const char JCAR[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!\">$%&():=+/?<*";

// The plot of the tensor of R with axes east, north, vertical and the data
// of the given normals (NUM(K) = K, IORD(r) = r).
std::vector<std::string> mohr(float R, const std::vector<std::vector<float>>& normals) {
  RunContext run;
  setUp(run, R, normals);
  return captureReport(run, [&] { MOHR(run); });
}

}  // namespace

TEST(MohrPlot, CirclesAndFewData) {
  struct Case {
    const char* what;
    float R;
    std::vector<std::vector<float>> normals;
    std::vector<int> NUM, IORD;  // empty: K and r
    std::vector<Cell> cells;
    std::vector<Legend> legend;
  };
  const Case cases[] = {
      // Data 1 and 2 share a cell; datum 3 (tau = 0) lands on the circle
      // point at column 1 of the axis row. Ranking 2, 3, 1: datum 2 draws
      // "A", datum 3 draws "B", datum 1 joins "A".
      {"shared cell and circle point",
       0.5f,
       {{0.48f, 0.6f, -0.64f}, {0.48f, 0.6f, -0.64f}, {0.0f, 0.0f, -1.0f}},
       {11, 22, 33},
       {2, 3, 1},
       {{27, 24, 'A'}, {1, 40, 'B'}},
       {{'A', {22, 11}}, {'B', {33}}}},
      {"R = 0, collapsed circle, no data", 0.0f, {}, {}, {}, {}, {}},
      {"R = 1, collapsed circle, no data", 1.0f, {}, {}, {}, {}, {}},
      // A normal slightly longer than 1: SN is below SIGMA(3) (column 0) and
      // t.t - SN^2 is negative (shear not a number, taken as 0): the point
      // is held on the edge of the plot, cell (1, 40).
      {"point just outside the plot", 0.5f, {{0.0f, 0.0f, -1.01f}}, {}, {}, {{1, 40, 'A'}},
       {{'A', {1}}}},
  };
  for (const Case& c : cases) {
    RunContext run;
    setUp(run, c.R, c.normals);
    for (std::size_t k = 0; k < c.NUM.size(); ++k) run.MODI1.NUM(static_cast<int>(k) + 1) = c.NUM[k];
    for (std::size_t r = 0; r < c.IORD.size(); ++r) run.TAB.IORD(static_cast<int>(r) + 1) = c.IORD[r];
    EXPECT_EQ(captureReport(run, [&] { MOHR(run); }), plot(circles(c.R), c.cells, c.legend))
        << c.what;
  }
}

TEST(MohrPlot, FromTheFiftyFirstCharacterOnEveryCharacterIsAStar) {
  // 53 data in distinct cells, then datum 54 on the cell of datum 52 (a "*")
  // and datum 55 on the cell of datum 1: datum 54 joins character 51.
  std::vector<std::vector<float>> normals;
  std::vector<Cell> cells;
  std::vector<Legend> legend;
  for (int i = 0; i < 53; ++i) {
    Cell c = freeCell(i);
    normals.push_back(normalInCell(c.col, c.row));
    c.c = i < 51 ? JCAR[i] : '*';
    cells.push_back(c);
    legend.push_back({c.c, {i + 1}});
  }
  normals.push_back(normals[51]);
  normals.push_back(normals[0]);
  legend[50].data.push_back(54);
  legend[0].data.push_back(55);
  EXPECT_EQ(mohr(0.5f, normals), plot(circles(0.5f), cells, legend));
}

TEST(MohrPlot, ListsNoMoreThanTheLegendHolds) {
  // 22 data in one cell: 20 are listed. Then 199 data in new cells use up
  // the 200 characters; the next datum in a new cell is neither drawn nor
  // listed, and a last one on a "*" cell still joins character 51.
  std::vector<std::vector<float>> normals;
  std::vector<Cell> cells;
  std::vector<Legend> legend;
  for (int i = 0; i < 22; ++i) normals.push_back(normalInCell(freeCell(0).col, freeCell(0).row));
  legend.push_back({'A', {}});
  for (int d = 1; d <= 20; ++d) legend[0].data.push_back(d);
  cells.push_back({freeCell(0).col, freeCell(0).row, 'A'});
  for (int i = 1; i <= 200; ++i) {
    Cell c = freeCell(i);
    normals.push_back(normalInCell(c.col, c.row));
    if (i < 200) {
      c.c = i < 51 ? JCAR[i] : '*';
      cells.push_back(c);
      legend.push_back({c.c, {22 + i}});
    }
  }
  normals.push_back(normals[22 + 149]);  // on the cell of character 151
  legend[50].data.push_back(static_cast<int>(normals.size()));
  EXPECT_EQ(mohr(0.5f, normals), plot(circles(0.5f), cells, legend));
}

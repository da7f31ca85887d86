// Mohr-circle plot: circles, data characters and legend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/tensor.hpp"
#include "report/mohr_plot.hpp"
#include "report_capture.hpp"
#include "shared/blocks.hpp"

namespace {

// Rows 16 to 40 of the circles of R = 0.5 (SIGMA = 0.5, 0, -0.5): the three
// circles meet the axis row at columns 1, 33 and 66.
const std::vector<std::string> CIRCLES_HALF = {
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
    "   .     ..............                   ..............     .    ",
    "   .   ...             ...             ...             ...   .    ",
    "  .  ..                   ..         ..                   ..  .   ",
    " . ..                      ..       ..                      .. .  ",
    " ...                         ..   ..                         ...  ",
    "..                            .   .                            .. ",
    "..                             . .                             .. ",
    ".                              ...                              . ",
    ".                               .                               . ",
    ".                               .                               . ",
    ".-------------------------------.--------------------------------.",
};

// R = 0 and R = 1: two circles coincide and the third collapses onto one
// point of the axis row (column 1, resp. 66), already on the large circle.
const std::vector<std::string> CIRCLES_EDGE = {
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

struct Cell {
  int col, row;
  char c;
};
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
void setUp(float R, const std::vector<std::vector<float>>& normals) {
  CHANG(R, 0.0f, 0.0f, 0.0f);
  const int N = static_cast<int>(normals.size());
  TIR.NDATA = N;
  IND.IND = N;
  for (int K = 1; K <= N; ++K) {
    for (int j = 1; j <= 3; ++j) TIR.NORMAL(K, j) = normals[static_cast<std::size_t>(K - 1)][static_cast<std::size_t>(j - 1)];
    MODI1.NUM(K) = K;
    TAB.IORD(K) = K;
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

}  // namespace

TEST(MohrPlot, SharedCellAndCirclePoint) {
  // Data 1 and 2 share a cell; datum 3 (tau = 0) lands on the circle point
  // at column 1 of the axis row. Ranking 2, 3, 1: datum 2 draws "A",
  // datum 3 draws "B", datum 1 joins "A".
  setUp(0.5f, {{0.48f, 0.6f, -0.64f}, {0.48f, 0.6f, -0.64f}, {0.0f, 0.0f, -1.0f}});
  MODI1.NUM(1) = 11, MODI1.NUM(2) = 22, MODI1.NUM(3) = 33;
  TAB.IORD(1) = 2, TAB.IORD(2) = 3, TAB.IORD(3) = 1;
  EXPECT_EQ(captureReport([] { MOHR(); }),
            plot(CIRCLES_HALF, {{27, 24, 'A'}, {1, 40, 'B'}}, {{'A', {22, 11}}, {'B', {33}}}));
}

TEST(MohrPlot, CollapsedCircleWithoutData) {
  for (float R : {0.0f, 1.0f}) {
    setUp(R, {});
    EXPECT_EQ(captureReport([] { MOHR(); }), plot(CIRCLES_EDGE, {}, {})) << "R = " << R;
  }
}

TEST(MohrPlot, PointJustOutsideThePlotIsHeldOnItsEdge) {
  // A normal slightly longer than 1: SN is below SIGMA(3) (column 0) and
  // t.t - SN^2 is negative (shear not a number, taken as 0): cell (1, 40).
  setUp(0.5f, {{0.0f, 0.0f, -1.01f}});
  EXPECT_EQ(captureReport([] { MOHR(); }), plot(CIRCLES_HALF, {{1, 40, 'A'}}, {{'A', {1}}}));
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
  setUp(0.5f, normals);
  EXPECT_EQ(captureReport([] { MOHR(); }), plot(CIRCLES_HALF, cells, legend));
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
  setUp(0.5f, normals);
  EXPECT_EQ(captureReport([] { MOHR(); }), plot(CIRCLES_HALF, cells, legend));
}

// Schmidt-net plot: outline, final axes, nearest-tensor axes, centre, legend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/schmidt_plot.hpp"
#include "report_capture.hpp"
#include "context/run_context.hpp"

using namespace report;

namespace {

// Rows 42 (north) down to 1 (south) of the bare net: the outline spans rows
// 1 to 40; its point at angle 0 (column 67) is dropped.
const std::vector<std::string> OUTLINE = {
    "                                                                  ",
    "                                                                  ",
    "                        ..................                        ",
    "                   .....                  .....                   ",
    "                ...                            ...                ",
    "             ...                                  ...             ",
    "           ...                                      ...           ",
    "         ...                                          ...         ",
    "        ..                                              ..        ",
    "       ..                                                ..       ",
    "     ..                                                    ..     ",
    "    ..                                                      ..    ",
    "   ..                                                        ..   ",
    "  ..                                                          ..  ",
    "  .                                                            .  ",
    " ..                                                            .. ",
    " .                                                              . ",
    "..                                                              ..",
    ".                                                                .",
    ".                                                                .",
    ".                                                                .",
    ".                                                                .",
    ".                                                                .",
    ".                                                                .",
    ".                                                                .",
    ".                                                                .",
    "..                                                              ..",
    " .                                                              . ",
    " ..                                                            .. ",
    "  .                                                            .  ",
    "  ..                                                          ..  ",
    "   ..                                                        ..   ",
    "    ..                                                      ..    ",
    "     ..                                                    ..     ",
    "       ..                                                ..       ",
    "        ..                                              ..        ",
    "         ...                                          ...         ",
    "           ...                                      ...           ",
    "             ...                                  ...             ",
    "                ...                            ...                ",
    "                   .....                  .....                   ",
    "                        ..................                        ",
};

// Cells are laid over the outline in the order given.
std::vector<std::string> net(const std::vector<Cell>& cells) {
  std::vector<std::string> rows = OUTLINE;
  for (const Cell& k : cells) rows[static_cast<std::size_t>(42 - k.row)][static_cast<std::size_t>(k.col - 1)] = k.c;
  std::vector<std::string> r = {"", "", blanks(10) + "RESEAU" + blanks(74), "", ""};
  for (const std::string& row : rows) r.push_back(blanks(10) + row);
  r.push_back("    SIGMA1 = +");
  r.push_back("    SIGMA2 = .");
  r.push_back("    SIGMA3 = -");
  return r;
}

std::vector<Cell> mark(int col, int row, char c) {
  return {{col, row, c}, {col + 1, row, c}, {col - 1, row, c}, {col, row - 1, c}, {col, row + 1, c}};
}

std::vector<Cell> join(std::initializer_list<std::vector<Cell>> parts) {
  std::vector<Cell> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<std::string> grap(const Vec3& PEN, const Vec3& DIRE, const AxisTable& PENST = {},
                              const AxisTable& DIRST = {}, int NDATA = 0) {
  RunContext run;
  run.MODI2.TITRE = "RESEAU";
  return captureReport(run, [&] { GRAP(run, PENST, DIRST, NDATA, PEN, DIRE); });
}

const Cell CENTRE = {34, 21, '*'};

}  // namespace

TEST(SchmidtPlot, HorizontalAxesAtTheEdgesAndVerticalAxis) {
  // East lands on column 67: only its left arm (66, 21) is inside the grid.
  // The vertical axis is at the centre, where "*" hides the middle of its
  // mark. South lands on row 1: its lower arm (row 0) is dropped.
  const auto records = grap({{0.0f, 90.0f, 0.0f}}, {{90.0f, 0.0f, 180.0f}});
  EXPECT_EQ(records, net(join({{{66, 21, '+'}}, mark(34, 21, '.'),
                               {{34, 1, '-'}, {35, 1, '-'}, {33, 1, '-'}, {34, 2, '-'}},
                               {CENTRE}})));
}

TEST(SchmidtPlot, WestEdgeAndCoincidingAxes) {
  // West projects to column 1, row 20 (3.1415/180 is not pi/180); its left
  // arm on column 0 is dropped. Axes 2 and 3 coincide: the mark of axis 3 wins.
  const auto records = grap({{0.0f, 45.0f, 45.0f}}, {{270.0f, 45.0f, 45.0f}});
  EXPECT_EQ(records, net(join({{{1, 20, '+'}, {2, 20, '+'}, {1, 19, '+'}, {1, 21, '+'}},
                               mark(46, 28, '-'), {CENTRE}})));
}

TEST(SchmidtPlot, NearestTensorAxesUnderTheFinalAxesAndCentre) {
  // Datum 1: an upward line (plunge -30 toward north) is drawn as its
  // opposite, plunge 30 toward south, at (34, 6). Datum 2's axis 2 replaces
  // datum 1's axis 3 at (57, 12); its axis 1 lies under the final SIGMA1
  // mark and its axis 3 under the centre.
  AxisTable PENST{}, DIRST{};
  const float pen[2][3] = {{-30.0f, 60.0f, 20.0f}, {45.0f, 20.0f, 90.0f}};
  const float dir[2][3] = {{0.0f, 300.0f, 120.0f}, {45.0f, 120.0f, 0.0f}};
  for (int K = 1; K <= 2; ++K) {
    for (int L = 1; L <= 3; ++L) {
      PENST(L, K) = pen[K - 1][L - 1];
      DIRST(L, K) = dir[K - 1][L - 1];
    }
  }
  const auto records = grap({{45.0f, 90.0f, 0.0f}}, {{45.0f, 0.0f, 180.0f}}, PENST, DIRST, 2);
  EXPECT_EQ(records,
            net(join({{{34, 6, '1'}, {23, 24, '2'}, {57, 12, '2'}}, mark(46, 28, '+'),
                      mark(34, 21, '.'),
                      {{34, 1, '-'}, {35, 1, '-'}, {33, 1, '-'}, {34, 2, '-'}}, {CENTRE}})));
}

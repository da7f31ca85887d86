// Mohr-circle character plot of the kept data under the tensor of run.MEC.
#include "report/mohr_plot.hpp"

#include <cmath>
#include <cstdint>

#include "layout/io.hpp"
#include "context/run_context.hpp"

namespace report {

namespace {

constexpr int m1 = 1;   // first column of the plot
constexpr int m2 = 66;  // last column of the plot
constexpr int MOHR_ROWS = 40;  // rows of the plot
constexpr int MAXCAR = 200;  // characters the legend can hold
constexpr int MAXDON = 20;   // data listed on one legend line

// The first 51 characters of the data; the rest of the 300 are "*".
constexpr char jcar51[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!\">$%&():=+/?<*";
static_assert(sizeof(jcar51) == 52);

// trunc(v) held into lo..hi: a value that rounding put beyond the plot lands
// on its edge; a value that is not a number lands on lo.
int held(float v, int lo, int hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi + 1)) return hi;
  return static_cast<int>(v);
}

// Cell of a point of normal stress SN and shear TAU:
//   column trunc((SN - SIGMA(3))*65 + m1), row trunc(40 - 40*TAU).
// A shear that is not a number counts as 0.
void cellOf(const RunContext& run, float SN, float TAU, int& col, int& row) {
  if (std::isnan(TAU)) TAU = 0.0f;
  const float NC = static_cast<float>(m2 - m1);
  col = held((SN - run.MEC.SIGMA(3)) * NC + static_cast<float>(m1), m1, m2);
  row = held(40.0f - 40.0f * TAU, 1, MOHR_ROWS);
}

}  // namespace

// Circles (a, b) = (SIGMA(2), SIGMA(3)), (SIGMA(1), SIGMA(3)), (SIGMA(1), SIGMA(2)):
//   centre 0.5(a + b), radius 0.5(a - b); points at angle (i-1)*PI/65, i = 1..66.
// Datum K: t = T.n, SN = t.n, TAU = sqrt(t.t - SN^2); a datum falling on a
// data character joins that character's list, otherwise it gets the next one.
void MOHR(RunContext& run) {
  FArray<char, 300> jcar;
  for (int j = 1; j <= 51; ++j) jcar(j) = jcar51[j - 1];
  for (int j = 52; j <= 300; ++j) jcar(j) = '*';

  FArray<char, m2, MOHR_ROWS> GRID;
  for (char& c : GRID) c = ' ';
  for (int i = m1; i <= m2; ++i) GRID(i, MOHR_ROWS) = '-';

  // Circles.
  const float a[3] = {run.MEC.SIGMA(2), run.MEC.SIGMA(1), run.MEC.SIGMA(1)};
  const float b[3] = {run.MEC.SIGMA(3), run.MEC.SIGMA(3), run.MEC.SIGMA(2)};
  float centre[3], radius[3];
  for (int k = 0; k < 3; ++k) {
    centre[k] = 0.5f * (a[k] + b[k]);
    radius[k] = 0.5f * (a[k] - b[k]);
  }
  for (int i = 1; i <= 66; ++i) {
    const float angle = static_cast<float>(i - 1) * (run.BLOCK.PI / 65.0f);
    for (int k = 0; k < 3; ++k) {
      const float SN = centre[k] + std::cos(angle) * radius[k];
      const float TAU = std::sin(angle) * radius[k];
      int col, row;
      cellOf(run, SN, TAU, col, row);
      GRID(col, row) = '.';
    }
  }

  // Data, best first.
  std::int32_t NCAR = 0;
  FArray<std::int32_t, MAXCAR> NDON{};
  FArray<std::int32_t, MAXCAR, MAXDON> LDON{};
  for (int r = 1; r <= run.IND.IND; ++r) {
    const int K = run.TAB.IORD(r);
    float t[3];
    for (int j = 1; j <= 3; ++j) {
      float s = 0.0f;
      for (int l = 1; l <= 3; ++l) s = s + run.MEC.T(j, l) * run.TIR.NORMAL(K, l);
      t[j - 1] = s;
    }
    float SN = 0.0f;
    for (int j = 1; j <= 3; ++j) SN = SN + t[j - 1] * run.TIR.NORMAL(K, j);
    float TT = 0.0f;
    for (int j = 1; j <= 3; ++j) TT = TT + t[j - 1] * t[j - 1];
    const float TAU = std::sqrt(TT - SN * SN);
    int col, row;
    cellOf(run, SN, TAU, col, row);

    int j = 1;
    while (j <= NCAR && GRID(col, row) != jcar(j)) ++j;
    if (j <= NCAR) {
      // Beyond the 20 data of a legend line a datum is not listed.
      if (NDON(j) < MAXDON) {
        NDON(j) = NDON(j) + 1;
        LDON(j, NDON(j)) = run.MODI1.NUM(K);
      }
    } else if (NCAR < MAXCAR) {
      NCAR = NCAR + 1;
      GRID(col, row) = jcar(NCAR);
      NDON(NCAR) = 1;
      LDON(NCAR, 1) = run.MODI1.NUM(K);
    }
    // With all 200 characters in use a datum in a new cell is neither drawn
    // nor listed.
  }

  layout::write(run.io, REPORT_UNIT, "(10X,'REPRESENTATION SUR CERCLE DE MOHR')");
  layout::listWrite(run.io, REPORT_UNIT, "  ");
  for (int row = 16; row <= MOHR_ROWS; ++row) {
    layout::write(run.io, REPORT_UNIT, "(1X,66A1)", layout::characters(&GRID(m1, row), m2 - m1 + 1));
  }
  for (int j = 1; j <= NCAR; ++j) {
    std::int32_t list[MAXDON];
    for (int n = 1; n <= NDON(j); ++n) list[n - 1] = LDON(j, n);
    layout::write(run.io, REPORT_UNIT, "(1X,'LE CARACTERE ',A1,' CORRESPOND AUX DONNEES',20I4)",
                  layout::characters(&jcar(j), 1), layout::integers(list, NDON(j)));
  }
}

}  // namespace report

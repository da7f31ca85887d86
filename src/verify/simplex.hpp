#pragma once
// Nelder-Mead descent over a chart of the tensors about a base tensor: a
// small turn w of its axes (rotation vector) and a change of R, the point
// x = (w, dR) standing for the tensor chartState(base, x). The chart has no
// valleys of its own (Euler angles have), and a search recentres it on its
// best point after each descent.
#include <array>
#include <cmath>
#include <cstdint>

#include "verify/stress_state.hpp"

namespace verify {

using ChartPoint = std::array<double, 4>;

inline StressState chartState(const StressState& base, const ChartPoint& x) {
  StressState s;
  s.axes = rotated(base.axes, {x[0], x[1], x[2]});
  s.R = base.R + x[3];
  return s;
}

struct SimplexDescent {
  ChartPoint best{};
  double misfit = 0.0;
  bool stopped = false;  // STOP ended it
};

// One descent from x = 0, whose misfit is F0 (reflection 1, expansion 2,
// contraction 1/2, shrink 1/2; the first simplex steps STEP along each
// coordinate), until every vertex lies within TOLERANCE of the best in every
// coordinate or BUDGET (evaluations, counted down) runs out. COST(x) is the
// misfit at x; STOP(x, fx) is asked each time another vertex becomes the
// best, and ends the descent there when it says so.
template <class Cost, class Stop>
SimplexDescent simplexDescent(const Cost& cost, double f0, double step, double tolerance, std::int32_t& budget,
                              const Stop& stop) {
  constexpr int n = 4;
  const auto eval = [&](const ChartPoint& p) {
    --budget;
    return cost(p);
  };
  std::array<ChartPoint, n + 1> x{};
  std::array<double, n + 1> fx{};
  fx[0] = f0;
  for (int i = 0; i < n; ++i) {
    x[i + 1][i] = step;
    fx[i + 1] = eval(x[i + 1]);
  }
  std::array<int, n + 1> order{};
  int checked = 0;  // the best vertex STOP was last asked about (x = 0: the caller's)
  for (;;) {
    // The vertices by increasing misfit, ties in their order (an insertion
    // sort: no buffer to allocate).
    for (int i = 0; i <= n; ++i) {
      int j = i;
      for (; j > 0 && fx[i] < fx[order[j - 1]]; --j) order[j] = order[j - 1];
      order[j] = i;
    }
    const int lo = order[0], hi = order[n], second = order[n - 1];
    double size = 0.0;
    for (int i = 0; i <= n; ++i)
      for (int k = 0; k < n; ++k) size = std::max(size, std::fabs(x[i][k] - x[lo][k]));
    if (size < tolerance || budget <= 0) return {x[lo], fx[lo], false};
    if (lo != checked) {
      checked = lo;
      if (stop(x[lo], fx[lo])) return {x[lo], fx[lo], true};
    }

    ChartPoint c{};
    for (int i = 0; i <= n; ++i) {
      if (i == hi) continue;
      for (int k = 0; k < n; ++k) c[k] += x[i][k] / n;
    }
    const auto along = [&](double t) {
      ChartPoint p;
      for (int k = 0; k < n; ++k) p[k] = c[k] + t * (x[hi][k] - c[k]);
      return p;
    };
    const ChartPoint xr = along(-1.0);
    const double fr = eval(xr);
    if (fr < fx[lo]) {
      const ChartPoint xe = along(-2.0);
      const double fe = eval(xe);
      if (fe < fr) {
        x[hi] = xe;
        fx[hi] = fe;
      } else {
        x[hi] = xr;
        fx[hi] = fr;
      }
      continue;
    }
    if (fr < fx[second]) {
      x[hi] = xr;
      fx[hi] = fr;
      continue;
    }
    const bool outside = fr < fx[hi];
    const ChartPoint xc = along(outside ? -0.5 : 0.5);
    const double fc = eval(xc);
    if (fc < (outside ? fr : fx[hi])) {
      x[hi] = xc;
      fx[hi] = fc;
      continue;
    }
    for (int i = 0; i <= n; ++i) {
      if (i == lo) continue;
      for (int k = 0; k < n; ++k) x[i][k] = x[lo][k] + 0.5 * (x[i][k] - x[lo][k]);
      fx[i] = eval(x[i]);
    }
  }
}

}  // namespace verify

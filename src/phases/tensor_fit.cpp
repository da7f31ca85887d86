#include "phases/tensor_fit.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace phases {

namespace {

using ChartPoint = std::array<double, 4>;

verify::StressState chartState(const verify::StressState& base, const ChartPoint& x) {
  verify::StressState s;
  s.axes = verify::rotated(base.axes, {x[0], x[1], x[2]});
  s.R = base.R + x[3];
  return s;
}

struct ChartDescent {
  ChartPoint best{};
  double misfit = 0.0;
};

// One Nelder-Mead descent from x = 0 (reflection 1, expansion 2, contraction
// 1/2, shrink 1/2), until every vertex lies within the tolerance of the best.
template <class Cost>
ChartDescent descend(const Cost& cost, const verify::StressState& base, double f0, double step, double tolerance,
                     std::int32_t& budget) {
  constexpr int n = 4;
  const auto eval = [&](const ChartPoint& p) {
    --budget;
    return cost(chartState(base, p));
  };
  std::array<ChartPoint, n + 1> x{};
  std::array<double, n + 1> fx{};
  fx[0] = f0;
  for (int i = 0; i < n; ++i) {
    x[i + 1][i] = step;
    fx[i + 1] = eval(x[i + 1]);
  }
  std::array<int, n + 1> order{};
  for (;;) {
    for (int i = 0; i <= n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return fx[a] < fx[b]; });
    const int lo = order[0], hi = order[n], second = order[n - 1];
    double size = 0.0;
    for (int i = 0; i <= n; ++i)
      for (int k = 0; k < n; ++k) size = std::max(size, std::fabs(x[i][k] - x[lo][k]));
    if (size < tolerance || budget <= 0) return {x[lo], fx[lo]};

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

}  // namespace

TensorFit fitTensor(const std::vector<WeightedDatum>& data, const verify::StressState& start, double kappa,
                    const ShearPrior& prior, const FitOptions& o) {
  const auto cost = [&](const verify::StressState& s) { return phaseCost(s, data, kappa, prior); };
  verify::StressState base = verify::canonical(start);
  double fb = cost(base);
  std::int32_t budget = o.maxEvaluations - 1;
  double step = o.step;
  for (std::int32_t round = 0; round < o.maxRounds && budget > 0; ++round) {
    const ChartDescent d = descend(cost, base, fb, step, o.tolerance, budget);
    const bool settled = !(d.misfit < fb - 1e-12 * (1.0 + fb));
    if (d.misfit < fb) {
      // The next round starts from a simplex about the size of the last move.
      double moved = 0.0;
      for (double v : d.best) moved = std::max(moved, std::fabs(v));
      step = std::clamp(2.0 * moved, 10.0 * o.tolerance, o.step);
      base = verify::canonical(chartState(base, d.best));
      fb = d.misfit;
    }
    if (settled) break;
  }
  TensorFit fit{base, fb, 0.0};
  phaseCost(base, data, kappa, prior, &fit.deviations);
  return fit;
}

}  // namespace phases

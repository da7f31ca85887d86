/*
 * Fits a phase's tensor by rounds of simplex descent on phaseCost, each round in a chart centred
 * on the current best state. After each improvement the chart is recentred and the starting
 * simplex shrunk. The loop stops after maxRounds, when the evaluation budget is spent, or when a
 * round fails to lower the cost by a relative 1e-12.
 */
#include "phases/tensor_fit.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "verify/simplex.hpp"

namespace phases {

TensorFit fitTensor(const std::vector<WeightedDatum>& data, const verify::StressState& start, double kappa,
                    const ShearPrior& prior, const FitOptions& o) {
  const auto cost = [&](const verify::StressState& s) { return phaseCost(s, data, kappa, prior); };
  verify::StressState base = verify::canonical(start);
  double fb = cost(base);
  // One evaluation is already spent on the start.
  std::int32_t budget = o.maxEvaluations - 1;
  double step = o.step;
  for (std::int32_t round = 0; round < o.maxRounds && budget > 0; ++round) {
    const verify::SimplexDescent d = verify::simplexDescent(
        [&](const verify::ChartPoint& x) { return cost(verify::chartState(base, x)); }, fb, step, o.tolerance, budget,
        [](const verify::ChartPoint&, double) { return false; });
    // A gain below 1e-12·(1 + fb) is still taken below, but it ends the rounds.
    const bool settled = !(d.misfit < fb - 1e-12 * (1.0 + fb));
    if (d.misfit < fb) {
      // The next round starts from a simplex about the size of the last move.
      double moved = 0.0;
      for (double v : d.best) moved = std::max(moved, std::fabs(v));
      // Example: a largest chart move of 0.01 gives a next step of 0.02, kept within
      // [10·tolerance, o.step].
      step = std::clamp(2.0 * moved, 10.0 * o.tolerance, o.step);
      base = verify::canonical(verify::chartState(base, d.best));
      fb = d.misfit;
    }
    if (settled) break;
  }
  TensorFit fit{base, fb, 0.0};
  // Evaluated once more, only to fill in the deviation sum.
  phaseCost(base, data, kappa, prior, &fit.deviations);
  return fit;
}

}  // namespace phases

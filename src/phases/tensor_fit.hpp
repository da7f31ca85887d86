#pragma once
// A phase's tensor fitted to its weighted data: the minimum of its part of
// the negative log-likelihood, SUM w (kappa (1 - cos deviation) - log q(shear))
// (slip_cosines.hpp), by Nelder-Mead from a given tensor in the chart
// of the verification's local search (the axes turned by a rotation vector w,
// radians, and the ratio changed by r; the chart centred afresh on the best
// point after every round).
#include <cstdint>
#include <vector>

#include "phases/slip_cosines.hpp"

namespace phases {

struct FitOptions {
  double step = 0.05;        // first simplex: turns of 'step' radians, R changed by 'step'
  double tolerance = 1e-5;   // radians and units of R
  std::int32_t maxEvaluations = 800;
  std::int32_t maxRounds = 4;
};

struct TensorFit {
  verify::StressState state;  // canonical form
  double cost = 0.0;          // the minimum
  double deviations = 0.0;    // SUM w (1 - cos deviation) there
};

TensorFit fitTensor(const std::vector<WeightedDatum>& data, const verify::StressState& start, double kappa,
                    const ShearPrior& prior, const FitOptions& o = {});

}  // namespace phases

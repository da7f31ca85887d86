#pragma once
// What a tensor makes of each datum: the cosine of its deviation from the
// shear traction, the same number as cos(verify::deviation) (a plane carrying
// less shear than verify::kWeakShear fades to a right angle), and the shear
// magnitude |tau| / (sigma1 - sigma3) on its plane. The mixture's likelihood
// and its fit of each phase need nothing else.
#include <vector>

#include "phases/shear_prior.hpp"
#include "verify/slip_misfit.hpp"

namespace phases {

struct SlipFit {
  double cosine = 0.0;
  double shear = 0.0;
};

// A datum with a real weight: its weight times its membership of a phase.
struct WeightedDatum {
  verify::SlipDatum datum;
  double weight = 0.0;
};

double slipCosine(const verify::StressState& s, const verify::SlipDatum& d);

// Every datum's cosine and shear, into 'out' (resized).
void slipFits(const verify::StressState& s, const std::vector<verify::SlipDatum>& data, std::vector<SlipFit>& out);

// The part of a phase's negative log-likelihood that its tensor governs,
//   SUM w (kappa (1 - cos deviation) - log q(shear)),
// with SUM w (1 - cos deviation) into *deviationSum.
double phaseCost(const verify::StressState& s, const std::vector<WeightedDatum>& data, double kappa,
                 const ShearPrior& prior, double* deviationSum = nullptr);

}  // namespace phases

#pragma once
// A mixture of stress phases and an outlier class, fitted by
// expectation-maximisation.
//
// A datum of phase k deviates from that phase's shear traction by an angle of
// von Mises density f(d; kappa_k) (von_mises.hpp), its plane weighed by the
// shear factor q(s_ik) (shear_prior.hpp); an outlier's striation owes nothing
// to any tensor, and its deviation is uniform on [0, pi]. With shares pi_k
// (the outlier class last), the likelihood of the data is
//
//   L = PROD_i ( SUM_k pi_k f(d_ik; kappa_k) q(s_ik) + pi_0 / pi )^w_i
//
// Expectation: each datum's membership of each class, r_ik proportional to
// its term. Maximisation, one part after the other: the shares are the mean
// memberships; each phase's tensor minimises
// SUM_i w_i r_ik (kappa_k (1 - cos d_ik) - log q(s_ik)) (tensor_fit.hpp; kappa_k
// taken at least 1, so that a phase as wide as the outliers still moves), and
// its concentration makes the mean cosine of its deviations that of the data,
// corrected for the four parameters the tensor took from them:
//
//   1 - rho' = (1 - rho) n / (n - 4),   n = SUM_i w_i r_ik
//
// so that four striae, which a tensor always fits, make no concentrated phase.
#include <vector>

#include "phases/tensor_fit.hpp"

namespace phases {

struct PhaseModel {
  verify::StressState state;
  double kappa = 0.0;
};

struct Mixture {
  std::vector<PhaseModel> phases;
  std::vector<double> shares;  // per phase, then the outlier class; sum 1
  double logLikelihood = 0.0;
  int iterations = 0;
};

struct MixtureOptions {
  int maxIterations = 100;
  double tolerance = 1e-4;         // per unit of weight: the smallest change of log L that goes on
  double kappaMax = 3283.0;        // 1 / (1 degree)^2: no phase is claimed tighter than a degree
  double minOutlierShare = 1e-3;   // the outlier class never vanishes
  double tensorParameters = 4.0;   // the correction of the concentration
  ShearPrior shear;
  FitOptions fit = {0.05, 1e-4, 800, 4};
};

// Memberships of every datum, K + 1 per datum (the outlier class last), and
// the log-likelihood into *logLikelihood when given.
std::vector<std::vector<double>> memberships(const std::vector<verify::SlipDatum>& data, const Mixture& m,
                                             const ShearPrior& shear, double* logLikelihood = nullptr);

double logLikelihood(const std::vector<verify::SlipDatum>& data, const Mixture& m, const ShearPrior& shear);

// EM from START (its tensors, concentrations and shares) until log L settles.
Mixture fitMixture(const std::vector<verify::SlipDatum>& data, Mixture start, const MixtureOptions& o = {});

}  // namespace phases

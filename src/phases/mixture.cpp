/*
 * Fits stress phases plus a uniform outlier class to slip data by expectation-maximization.
 * memberships turns each phase's tensor, concentration and share, with a shear prior factor, into
 * per-datum probabilities. It also returns the mass-weighted log likelihood. fitMixture alternates
 * memberships with updates of the shares and of each phase's tensor and kappa until the likelihood
 * stops changing.
 */
#include "phases/mixture.hpp"

#include <algorithm>
#include <cmath>

#include "phases/slip_cosines.hpp"
#include "phases/von_mises.hpp"

namespace phases {

namespace {


// Weights (weight x membership) below this count for nothing in a phase's
// tensor fit.
constexpr double kNegligible = 1e-4;

}  // namespace

std::vector<std::vector<double>> memberships(const std::vector<verify::SlipDatum>& data, const Mixture& m,
                                             const ShearPrior& shear, double* logLikelihood) {
  // shares holds K + 1 entries; the last is the outlier class.
  const std::size_t K = m.phases.size();
  std::vector<std::vector<SlipFit>> fits(K);
  std::vector<double> logNorm(K);
  for (std::size_t k = 0; k < K; ++k) {
    slipFits(m.phases[k].state, data, fits[k]);
    logNorm[k] = std::log(m.shares[k]) - logScaledBesselI0(m.phases[k].kappa) - std::log(kPi);
  }
  // The outlier density is the same for every datum: its share over pi.
  const double logOutlier = std::log(m.shares[K]) - std::log(kPi);
  std::vector<std::vector<double>> r(data.size(), std::vector<double>(K + 1));
  double sum = 0.0;
  std::vector<double> terms(K + 1);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Log-sum-exp: terms are shifted by their maximum before exp. Terms of -1000 and -1002 thus
    // give 0.88 and 0.12 instead of 0/0.
    double top = logOutlier;
    for (std::size_t k = 0; k < K; ++k) {
      const SlipFit& f = fits[k][i];
      terms[k] = logNorm[k] + m.phases[k].kappa * (f.cosine - 1.0) + logShearFactor(f.shear, shear);
      top = std::max(top, terms[k]);
    }
    terms[K] = logOutlier;
    double total = 0.0;
    for (std::size_t k = 0; k <= K; ++k) {
      r[i][k] = std::exp(terms[k] - top);
      total += r[i][k];
    }
    for (std::size_t k = 0; k <= K; ++k) r[i][k] /= total;
    // top + log(total) is the log of the datum's mixture density, counted by its mass.
    sum += verify::massOf(data[i]) * (top + std::log(total));
  }
  if (logLikelihood) *logLikelihood = sum;
  return r;
}

double logLikelihood(const std::vector<verify::SlipDatum>& data, const Mixture& m, const ShearPrior& shear) {
  double l = 0.0;
  memberships(data, m, shear, &l);
  return l;
}

Mixture fitMixture(const std::vector<verify::SlipDatum>& data, Mixture m, const MixtureOptions& o) {
  const std::size_t K = m.phases.size();
  double total = 0.0;
  for (const verify::SlipDatum& d : data) total += verify::massOf(d);
  std::vector<WeightedDatum> members;
  double previous = 0.0;
  for (m.iterations = 0; m.iterations < o.maxIterations; ++m.iterations) {
    double logL = 0.0;
    const std::vector<std::vector<double>> r = memberships(data, m, o.shear, &logL);
    // The test uses the likelihood of the parameters before this pass's update. The tolerance
    // scales with the total mass, at least 1.
    if (m.iterations > 0 && std::fabs(logL - previous) < o.tolerance * std::max(total, 1.0)) break;
    previous = logL;

    // Shares, the outlier class kept above its floor.
    std::vector<double> mass(K + 1, 0.0);
    for (std::size_t i = 0; i < data.size(); ++i)
      for (std::size_t k = 0; k <= K; ++k) mass[k] += verify::massOf(data[i]) * r[i][k];
    // With no mass at all, every class gets 1/(K+1).
    for (std::size_t k = 0; k <= K; ++k) m.shares[k] = total > 0.0 ? mass[k] / total : 1.0 / (K + 1);
    // Shares 0.6, 0.38 and 0.02 with a floor of 0.05 scale by 0.95/0.98 to 0.582, 0.368 and 0.05.
    if (m.shares[K] < o.minOutlierShare) {
      const double scale = (1.0 - o.minOutlierShare) / (1.0 - m.shares[K]);
      for (std::size_t k = 0; k < K; ++k) m.shares[k] *= scale;
      m.shares[K] = o.minOutlierShare;
    }

    // Each phase's tensor and concentration.
    for (std::size_t k = 0; k < K; ++k) {
      members.clear();
      for (std::size_t i = 0; i < data.size(); ++i) {
        const double w = verify::massOf(data[i]) * r[i][k];
        if (w > kNegligible) members.push_back({data[i], w});
      }
      // A phase with no member weight keeps its tensor but gets kappa 0.
      if (members.empty()) {
        m.phases[k].kappa = 0.0;
        continue;
      }
      const TensorFit fit = fitTensor(members, m.phases[k].state, std::max(m.phases[k].kappa, 1.0), o.shear, o.fit);
      m.phases[k].state = fit.state;
      double n = 0.0;
      for (const WeightedDatum& d : members) n += d.weight;
      // Corrected for tensorParameters degrees of freedom: n = 20, rho = 0.9 and 4 parameters give
      // 1 - 0.1 * 20/16 = 0.875. If n is at most the parameter count, the result is 0.
      const double rho = 1.0 - fit.deviations / n;
      const double freedom = n - o.tensorParameters;
      const double corrected = freedom > 0.0 ? 1.0 - (1.0 - rho) * n / freedom : 0.0;
      m.phases[k].kappa = concentrationOf(corrected, o.kappaMax);
    }
  }
  // Recomputed so the stored likelihood belongs to the parameters returned, not to those before
  // the last update.
  m.logLikelihood = logLikelihood(data, m, o.shear);
  return m;
}

}  // namespace phases

/*
 * Draws synthetic polyphase sites and scores a separation against their known truth. randomTensor
 * builds a random frame from Gaussian vectors, and stateOf turns it into verify's stress state.
 * drawSite takes every random number from one generator seeded once: each phase's tensor and data,
 * then the outliers, then a shuffle of data and labels together. assignedCorrectly counts
 * agreements for each found/true pair and tries every one-to-one matching to find the best total.
 */
#include "phase_mixtures.hpp"

#include <cmath>

namespace phasemix {

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

faultgen::Vec3 gaussianVector(faultgen::Random& g) { return {g.gaussian(), g.gaussian(), g.gaussian()}; }

faultgen::Axis axisOf(const faultgen::Vec3& v) {
  // lineVector(az, pl) = (sin az cos pl, cos az cos pl, -sin pl)
  faultgen::Vec3 u = faultgen::unit(v);
  // An upward vector is flipped to its opposite, so the plunge comes out non-negative for the
  // lineVector convention.
  if (u.z > 0) u = {-u.x, -u.y, -u.z};
  double az = std::atan2(u.x, u.y) * kRadToDeg;
  if (az < 0) az += 360.0;
  // The min keeps rounding from pushing asin's argument above 1.
  return {az, std::asin(std::min(1.0, -u.z)) * kRadToDeg};
}

verify::Vec3 fromGen(const faultgen::Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

faultgen::Tensor randomTensor(faultgen::Random& g, double Rlow, double Rhigh) {
  const faultgen::Vec3 a1 = faultgen::unit(gaussianVector(g));
  faultgen::Vec3 v = gaussianVector(g);
  const double along = faultgen::dot(v, a1);
  // Removing the part of v along a1 makes a3 perpendicular to sigma1.
  v = {v.x - along * a1.x, v.y - along * a1.y, v.z - along * a1.z};
  const faultgen::Vec3 a3 = faultgen::unit(v);
  faultgen::Tensor t;
  t.sigma1 = axisOf(a1);
  t.sigma3 = axisOf(a3);
  t.R = Rlow + (Rhigh - Rlow) * g.uniform();
  return t;
}

verify::StressState stateOf(const faultgen::Tensor& t) {
  const faultgen::Stress s = faultgen::makeStress(t);
  return {{fromGen(s.a1), fromGen(s.a2), fromGen(s.a3)}, t.R};
}

Site drawSite(const Scenario& s, std::uint64_t seed) {
  faultgen::Random g(seed);
  Site site;
  const auto add = [&](const std::vector<faultgen::FaultDatum>& data, int label) {
    for (const faultgen::FaultDatum& d : data) {
      site.data.push_back({fromGen(d.normal), fromGen(d.slip), 1});
      site.truth.push_back(label);
    }
  };
  for (std::size_t k = 0; k < s.counts.size(); ++k) {
    const faultgen::Tensor t = randomTensor(g);
    site.tensors.push_back(stateOf(t));
    faultgen::Options o;
    o.count = s.counts[k];
    // Each phase's generator seed is drawn from g, so the whole site follows from the site's seed
    // alone; reordering these draws changes every site.
    o.seed = g.next();
    o.noiseDeg = s.noiseDeg;
    add(faultgen::generate(t, o), static_cast<int>(k));
  }
  if (s.outliers > 0) {
    faultgen::Options o;
    o.count = s.outliers;
    o.seed = g.next();
    o.outlierShare = 1.0;
    add(faultgen::generate(randomTensor(g), o), -1);
  }
  // The same j swaps data and truth, so each label stays with its datum.
  for (std::size_t i = site.data.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(g.below(static_cast<int>(i)));
    std::swap(site.data[i - 1], site.data[j]);
    std::swap(site.truth[i - 1], site.truth[j]);
  }
  return site;
}

double assignedCorrectly(const std::vector<int>& truth, int trueK, const std::vector<int>& found, int foundK,
                         std::vector<int>* match) {
  // agree[f][t]: data found in f (foundK: the outlier class) whose truth is t
  // (trueK: the outliers).
  std::vector<std::vector<int>> agree(foundK + 1, std::vector<int>(trueK + 1, 0));
  for (std::size_t i = 0; i < truth.size(); ++i)
    ++agree[found[i] < 0 ? foundK : found[i]][truth[i] < 0 ? trueK : truth[i]];
  // Every one-to-one matching of the found phases with true phases or none.
  std::vector<int> current(foundK, -1), best(foundK, -1);
  std::vector<bool> used(trueK, false);
  int bestScore = -1;
  const auto search = [&](auto&& self, int f, int score) -> void {
    if (f == foundK) {
      if (score > bestScore) {
        bestScore = score;
        best = current;
      }
      return;
    }
    current[f] = -1;
    self(self, f + 1, score);
    for (int t = 0; t < trueK; ++t) {
      if (used[t]) continue;
      used[t] = true;
      current[f] = t;
      self(self, f + 1, score + agree[f][t]);
      used[t] = false;
    }
    current[f] = -1;
  };
  // The outlier-to-outlier count starts the score because that pairing is fixed. Example: truth
  // {0,0,-1}, found {1,1,-1}, foundK 2, trueK 1: matching found 1 with true 0 scores 2 + 1, giving
  // 3/3 = 1.0.
  search(search, 0, agree[foundK][trueK]);
  if (match) {
    match->assign(trueK, -1);
    for (int f = 0; f < foundK; ++f)
      if (best[f] >= 0) (*match)[best[f]] = f;
  }
  // Empty truth gives 1.0 instead of dividing by zero.
  return truth.empty() ? 1.0 : static_cast<double>(bestScore) / static_cast<double>(truth.size());
}

}  // namespace phasemix

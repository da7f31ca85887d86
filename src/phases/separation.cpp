/*
 * Separates polyphase slip data into stress phases. The rows are merged into distinct data, and a
 * sequential consensus supplies seed tensors. For each K from 1 up, a few starts are fitted by EM
 * and the best is kept. Each K's best fit feeds the starts for K + 1 through widened, so K must
 * rise one at a time. BIC and candidacy then pick the number of phases. The chosen fit's
 * memberships are mapped back to the rows, phases are renumbered by members, and warnings are
 * added for alike phases, weak margins and small phases.
 */
#include "phases/separation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "phases/distinct_data.hpp"
#include "phases/slip_cosines.hpp"
#include "phases/tensor_likeness.hpp"
#include "phases/von_mises.hpp"

namespace phases {

namespace {

// Turns each phase's spread from radians into degrees.
constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;

// A start whose tensor lies closer than this (tensorDistance, about 15
// degrees) to a phase already in the mixture adds nothing to it.
constexpr double kNewStart = 0.3;

// Every argument arrives as a double, so the patterns use only floating conversions such as %.0f,
// integers included; snprintf cuts any text beyond 159 characters.
std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// A mixture of the given tensors, each of the starting concentration, the
// shares even with a tenth for the outliers.
Mixture freshMixture(const std::vector<verify::StressState>& tensors, double kappa) {
  Mixture m;
  for (const verify::StressState& s : tensors) m.phases.push_back({s, kappa});
  // Example: three tensors get shares of 0.3 each and the outliers 0.1, so the shares sum to 1 as
  // Mixture requires.
  m.shares.assign(tensors.size(), 0.9 / static_cast<double>(tensors.size()));
  m.shares.push_back(0.1);
  return m;
}

// The fit with one phase fewer and a further tensor: the old shares scaled
// to make room for the new phase's 1/(K + 1).
Mixture widened(const Mixture& base, const verify::StressState& s, double kappa) {
  Mixture m = base;
  // K is the old phase count plus one, so scaling by K/(K+1) and adding 1/(K+1) keeps the sum at
  // 1. Example: shares {0.6, 0.4} give K = 2, scaled {0.4, 0.267}, and a new share of 1/3.
  const double K = static_cast<double>(base.phases.size()) + 1.0;
  for (double& v : m.shares) v *= K / (K + 1.0);
  m.phases.push_back({s, kappa});
  // Inserted before the last entry so that the outlier share stays last.
  m.shares.insert(m.shares.end() - 1, 1.0 / (K + 1.0));
  return m;
}

// An empty mixture has no phases, so nothing is near it and every pool tensor widens it.
bool near(const Mixture& m, const verify::StressState& s) {
  return std::any_of(m.phases.begin(), m.phases.end(),
                     [&](const PhaseModel& p) { return verify::tensorDistance(p.state, s) < kNewStart; });
}

// The starts for K phases: the first K consensus tensors, then the best fit
// with K - 1 phases widened by each of the pool's tensors that differ from its
// own, the o.starts most likely at once kept.
std::vector<Mixture> startsFor(int K, const Consensus& c, const Mixture* fewer,
                               const std::vector<verify::SlipDatum>& data, const PhaseOptions& o) {
  // The consensus start goes in first; separate keeps a later fit only on a strictly higher
  // likelihood, so it wins ties.
  std::vector<Mixture> starts;
  if (static_cast<int>(c.seeds.size()) >= K)
    starts.push_back(freshMixture({c.seeds.begin(), c.seeds.begin() + K}, o.startKappa));
  // For K = 1 the base is an empty mixture whose only share, 1.0, is the outlier class; widening
  // it gives one phase at 0.5 and outliers at 0.5.
  const Mixture base = fewer ? *fewer : Mixture{{}, {1.0}, 0.0, 0};
  std::vector<std::pair<double, Mixture>> widenings;
  for (const verify::StressState& s : c.pool) {
    if (near(base, s)) continue;
    Mixture m = widened(base, s, o.startKappa);
    // Widenings are ranked by their likelihood before any EM, at the starting concentration and
    // shares.
    widenings.emplace_back(logLikelihood(data, m, o.mixture.shear), std::move(m));
  }
  // The stable sort keeps pool order among equal likelihoods, so the kept starts do not depend on
  // sort internals.
  std::stable_sort(widenings.begin(), widenings.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // At most o.starts widenings are kept. With too few seeds and every pool tensor near the base,
  // no start is returned.
  for (int i = 0; i < o.starts && i < static_cast<int>(widenings.size()); ++i)
    starts.push_back(std::move(widenings[i].second));
  return starts;
}

// Expected members of each phase: SUM_i w_i r_ik.
std::vector<double> expectedMembers(const std::vector<verify::SlipDatum>& data,
                                    const std::vector<std::vector<double>>& r, std::size_t K) {
  std::vector<double> n(K, 0.0);
  for (std::size_t i = 0; i < data.size(); ++i)
    for (std::size_t k = 0; k < K; ++k) n[k] += verify::massOf(data[i]) * r[i][k];
  return n;
}

// The class of a membership vector: the largest (ties: the first), -1 for
// the outlier class (the last entry).
int classOf(const std::vector<double>& r) {
  // max_element returns the first maximum, so a tie between a phase and the outlier class goes to
  // the phase.
  const auto it = std::max_element(r.begin(), r.end());
  const int k = static_cast<int>(it - r.begin());
  return k + 1 == static_cast<int>(r.size()) ? -1 : k;
}

}  // namespace

Separation separate(const std::vector<verify::SlipDatum>& rows, const PhaseOptions& o) {
  Separation out;
  // indexOfRow maps each row to its distinct datum. N, the merged total, is the sample size of the
  // BIC.
  const DistinctData dd = distinctData(rows);
  const std::vector<verify::SlipDatum>& data = dd.data;
  const double N = dd.total;
  double rowWeight = 0.0;
  // Negative row weights count as zero in every row total below.
  for (const verify::SlipDatum& d : rows) rowWeight += std::max(d.weight, 0);

  int maxK = o.fixedK ? *o.fixedK : o.maxPhases;
  // Caps K so that every phase could hold minMembers data. Example: N = 20 and minMembers 6 allow
  // at most 3; the max with 1 avoids a division by zero.
  maxK = std::min(maxK, static_cast<int>(N) / std::max(o.minMembers, 1));
  // With fewer data than one phase needs, every row goes to the outlier class, whose membership is
  // the sole entry.
  if (maxK < 1) {
    out.phaseOf.assign(rows.size(), -1);
    out.membership.assign(rows.size(), std::vector<double>{1.0});
    out.outlierShare = rowWeight > 0.0 ? 1.0 : 0.0;
    out.margin = std::numeric_limits<double>::infinity();
    out.warnings.push_back(format("only %.0f data: a phase needs at least %.0f", N, o.minMembers));
    return out;
  }

  ConsensusOptions co = o.consensus;
  co.maxPhases = maxK;
  co.minMembers = o.minMembers;
  const Consensus consensus = sequentialConsensus(data, co);

  std::vector<Mixture> best;
  for (int K = 1; K <= maxK; ++K) {
    // fewer points into best and is read only inside startsFor, before best grows at the end of
    // this pass.
    const Mixture* fewer = K > 1 ? &best.back() : nullptr;
    std::optional<Mixture> top;
    for (Mixture& start : startsFor(K, consensus, fewer, data, o)) {
      Mixture m = fitMixture(data, std::move(start), o.mixture);
      if (!top || m.logLikelihood > top->logLikelihood) top = std::move(m);
    }
    // Larger K are then not tried either, so tried can fall short of maxK.
    if (!top) break;  // no tensor left to add
    double logL = 0.0;
    const auto r = memberships(data, *top, o.mixture.shear, &logL);
    const std::vector<double> n = expectedMembers(data, r, static_cast<std::size_t>(K));
    // K = 1 is always a candidate, so the choice below always has one.
    const bool candidate = K == 1 || std::all_of(n.begin(), n.end(), [&](double v) { return v >= o.minMembers; });
    // Six parameters per phase. Example: N = 50, K = 2 adds 12 ln 50, about 46.9, to -2 log L.
    out.criterionByK.push_back(-2.0 * logL + 6.0 * K * std::log(N));
    out.candidateByK.push_back(candidate);
    best.push_back(std::move(*top));
  }

  // The number of phases: given, or the candidate of least BIC (ties: the fewer).
  const int tried = static_cast<int>(best.size());
  // Only reached when K = 1 had no start at all.
  if (tried == 0) {
    out.phaseOf.assign(rows.size(), -1);
    out.membership.assign(rows.size(), std::vector<double>{1.0});
    out.outlierShare = rowWeight > 0.0 ? 1.0 : 0.0;
    out.margin = std::numeric_limits<double>::infinity();
    out.warnings.push_back("no tensor explains a phase of these data");
    return out;
  }
  // Starts from K = 1; the strict < keeps the fewer phases on equal BIC.
  int chosen = 1;
  if (o.fixedK) {
    // A fixedK beyond the K actually tried falls back to the largest tried.
    chosen = std::min(*o.fixedK, tried);
  } else {
    for (int K = 2; K <= tried; ++K)
      if (out.candidateByK[K - 1] && out.criterionByK[K - 1] < out.criterionByK[chosen - 1]) chosen = K;
  }
  out.chosenK = chosen;
  out.margin = std::numeric_limits<double>::infinity();
  // Under fixedK the chosen K need not have the least BIC, so the margin can be negative.
  for (int K = 1; K <= tried; ++K)
    if (K != chosen && out.candidateByK[K - 1])
      out.margin = std::min(out.margin, out.criterionByK[K - 1] - out.criterionByK[chosen - 1]);

  // Assignment of the distinct data, then of the rows.
  const Mixture& m = best[chosen - 1];
  out.logLikelihood = m.logLikelihood;
  const auto K = static_cast<std::size_t>(chosen);
  const auto r = memberships(data, m, o.mixture.shear);
  const std::vector<double> mass = expectedMembers(data, r, K);
  // Counts the integer weight of rows whose largest membership is the phase; this is a hard count,
  // unlike the expected mass.
  std::vector<int> members(K, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const int k = classOf(r[dd.indexOfRow[row]]);
    if (k >= 0) members[k] += std::max(rows[row].weight, 0);
  }
  // Phase ids by decreasing members (ties: the larger expected membership,
  // then the order of the fit).
  std::vector<int> order(K);
  std::iota(order.begin(), order.end(), 0);
  // Ties on members go to the larger expected mass, then to fit order through the stable sort.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (members[a] != members[b]) return members[a] > members[b];
    return mass[a] > mass[b];
  });
  std::vector<int> idOf(K);
  // idOf inverts order. Example: order {2, 0, 1} gives idOf {1, 2, 0}.
  for (std::size_t id = 0; id < K; ++id) idOf[order[id]] = static_cast<int>(id);

  out.phases.resize(K);
  for (std::size_t id = 0; id < K; ++id) {
    const PhaseModel& p = m.phases[order[id]];
    Phase& ph = out.phases[id];
    // Each misfit below is measured against this canonical state.
    ph.state = verify::canonical(p.state);
    ph.kappa = p.kappa;
    const double A = meanCosine(p.kappa);
    // Example: A = 0.9 gives sqrt(-2 ln 0.9) = 0.459 rad, about 26.3 degrees. kappa 0 gives A = 0,
    // and so 180.
    ph.spreadDeg = A > 0.0 ? std::sqrt(-2.0 * std::log(A)) * kDegPerRad : 180.0;
  }
  out.phaseOf.assign(rows.size(), -1);
  out.membership.resize(rows.size());
  double outliers = 0.0;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::vector<double>& rd = r[dd.indexOfRow[row]];
    std::vector<double>& mr = out.membership[row];
    mr.assign(K + 1, 0.0);
    // Memberships are reordered to phase ids, with the outlier class kept last.
    for (std::size_t k = 0; k < K; ++k) mr[idOf[k]] = rd[k];
    mr[K] = rd[K];
    const int k = classOf(rd);
    const int w = std::max(rows[row].weight, 0);
    if (k < 0) {
      outliers += w;
      continue;
    }
    Phase& ph = out.phases[idOf[k]];
    out.phaseOf[row] = idOf[k];
    ph.memberIndex.push_back(static_cast<int>(row));
    ph.members += w;
    // slipCosine clamps to [-1, 1], so d lies in [0, pi].
    const double d = std::acos(slipCosine(ph.state, rows[row]));
    ph.misfit += w * d * d;
  }
  // Each row's weight lands in exactly one phase or the outliers, so with positive weight the
  // shares and outlierShare sum to 1.
  for (Phase& ph : out.phases) ph.share = rowWeight > 0.0 ? ph.members / rowWeight : 0.0;
  out.outlierShare = rowWeight > 0.0 ? outliers / rowWeight : 0.0;

  // Warnings.
  for (std::size_t a = 0; a < K; ++a)
    for (std::size_t b = a + 1; b < K; ++b) {
      // Pairs come in phase-id order, a < b.
      const double angle = deviatoricAngleDeg(out.phases[a].state, out.phases[b].state);
      out.pairs.push_back({static_cast<int>(a), static_cast<int>(b), angle});
      if (angle < o.alikeDeg) {
        out.warnings.push_back(format("phases %.0f and %.0f are too alike to be told apart with confidence: their "
                                      "deviatoric tensors lie %.0f degrees apart",
                                      static_cast<double>(a + 1), static_cast<double>(b + 1), angle));
      }
    }
  // An infinite margin, meaning no other candidate, raises no warning.
  if (!o.fixedK && std::isfinite(out.margin) && out.margin < o.weakMargin) {
    out.warnings.push_back(format("the evidence for %.0f phase(s) is weak: the BIC of the next best number of "
                                  "phases is only %.1f higher",
                                  chosen, out.margin));
  }
  // Measured by assigned row weight, not expected mass.
  for (std::size_t id = 0; id < K; ++id)
    if (out.phases[id].members < o.fewMembers)
      out.warnings.push_back(format("phase %.0f has only %.0f members: its tensor rests on few data",
                                    static_cast<double>(id + 1), out.phases[id].members));
  return out;
}

}  // namespace phases

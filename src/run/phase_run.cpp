#include "run/phase_run.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "analysis/regime.hpp"
#include "analysis/shmax.hpp"
#include "verify/confidence.hpp"
#include "verify/slip_misfit.hpp"
#include "verify/stress_state.hpp"
#include "verify/verification_search.hpp"

namespace run {

namespace {

// A phase of more members than this has its tensor refined and a confidence:
// four striae are fitted exactly by some tensor.
constexpr std::int32_t kParameters = 4;

// The phase's tensor refined on its members: the verification search started
// from the separation's tensor, its best minimum as stored (single-precision
// axes and R) with the misfit of those stored values.
StressPhase refined(const phases::Phase& p, const std::vector<verify::SlipDatum>& members) {
  StressPhase out;
  out.members = p.members;
  out.share = p.share;
  verify::StressState state = p.state;
  if (members.empty()) {
    out.tensor = verify::toBlock(state, 0.0, 0.0);
  } else {
    verify::SlipMisfit f(members, 0);
    const bool refine = p.members > kParameters;
    if (refine) {
      const verify::Verification v = verify::verificationSearch(f, {p.state});
      const verify::LocalMinimum* best = v.minima.empty() ? nullptr : &v.minima.front();
      if (v.fromStart && (!best || v.fromStart->misfit < best->misfit)) best = &*v.fromStart;
      if (best) state = best->state;
    }
    state = verify::fromBlock(verify::toBlock(state, 0.0, 0.0));  // as stored
    out.misfit = f.all(state);
    out.tensor = verify::toBlock(state, out.misfit, out.misfit);
    if (refine) out.confidence = verify::linearisedConfidence(members, f.IND(), state);
  }
  const std::int32_t dof = out.members > kParameters ? out.members - kParameters : out.members;
  out.meanDeviationDeg = dof > 0 ? std::sqrt(out.misfit / dof) * 180.0 / std::numbers::pi : 0.0;
  const analysis::Regime regime = analysis::classifyRegime(out.tensor);
  out.regimeCode = analysis::regimeCode(regime);
  out.regimeAscii = analysis::regimeAsciiName(regime);
  out.shmaxAzimuth = analysis::shmaxAzimuth(out.tensor);
  return out;
}

}  // namespace

void separatePhases(RunResult& r, const phases::PhaseOptions& o) {
  if (!r.completed() || r.data.empty()) return;
  const std::vector<verify::SlipDatum> data = verify::slipData(r);
  const phases::Separation s = phases::separate(data, o);

  PhaseSeparation out;
  out.chosenK = s.chosenK;
  out.margin = s.margin;
  for (std::size_t k = 0; k < s.criterionByK.size(); ++k) {
    out.criterion.push_back({static_cast<std::int32_t>(k + 1), s.criterionByK[k], s.candidateByK[k]});
  }
  for (std::size_t id = 0; id < s.phases.size(); ++id) {
    std::vector<verify::SlipDatum> members;
    for (const int row : s.phases[id].memberIndex) members.push_back(data[static_cast<std::size_t>(row)]);
    StressPhase p = refined(s.phases[id], members);
    p.id = static_cast<std::int32_t>(id + 1);
    out.phases.push_back(std::move(p));
  }
  for (const int k : s.phaseOf) out.phaseOf.push_back(k < 0 ? 0 : k + 1);
  out.membership = s.membership;
  r.phases = std::move(out);
  for (const std::string& w : s.warnings) r.warnings.push_back(RunWarning{r.inputs.dataFile, 0, w, "phases", {}});
}

std::optional<phases::PhaseOptions> phaseOptions(std::optional<int> K) {
  if (!K) return std::nullopt;
  phases::PhaseOptions o;
  if (*K > 0) o.fixedK = *K;
  return o;
}

}  // namespace run

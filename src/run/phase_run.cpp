/*
 * Separates a completed run's data into stress phases and prepares each phase for a run of its
 * own. separatePhases hands the run's slip data to phases::separate, refines each phase's tensor
 * on its members, and stores the criterion by K, each datum's phase and the membership in
 * r.phases. phaseSites then uses those phase numbers and the site's data-file lines to cut, for
 * each phase with enough data in the misfit, a data file of only its rows. phaseOptions turns the
 * K option into separation options.
 */
#include "run/phase_run.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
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
  // A phase without members keeps the separation's tensor with zero misfit.
  if (members.empty()) {
    out.tensor = verify::toBlock(state, 0.0, 0.0);
  } else {
    verify::SlipMisfit f(members, 0);
    // With four members or fewer the tensor stays the separation's, and no confidence is computed.
    const bool refine = p.members > kParameters;
    if (refine) {
      const verify::Verification v = verify::verificationSearch(f, {p.state});
      const verify::LocalMinimum* best = v.minima.empty() ? nullptr : &v.minima.front();
      // The start's own minimum replaces the first listed minimum only when strictly lower.
      if (v.fromStart && (!best || v.fromStart->misfit < best->misfit)) best = &*v.fromStart;
      if (best) state = best->state;
    }
    // Passing through the stored block makes the misfit below that of the values written out, not
    // of the double-precision state.
    state = verify::fromBlock(verify::toBlock(state, 0.0, 0.0));  // as stored
    out.misfit = f.all(state);
    out.tensor = verify::toBlock(state, out.misfit, out.misfit);
    if (refine) out.confidence = verify::linearisedConfidence(members, f.IND(), state);
  }
  // Example: 10 members give dof 6, and misfit 0.06 gives sqrt(0.01) = 0.1 rad, about 5.73
  // degrees; four members or fewer are divided by their own count.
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
    // Criterion entries are numbered K = index + 1.
    out.criterion.push_back({static_cast<std::int32_t>(k + 1), s.criterionByK[k], s.candidateByK[k]});
  }
  for (std::size_t id = 0; id < s.phases.size(); ++id) {
    std::vector<verify::SlipDatum> members;
    for (const int row : s.phases[id].memberIndex) members.push_back(data[static_cast<std::size_t>(row)]);
    StressPhase p = refined(s.phases[id], members);
    p.id = static_cast<std::int32_t>(id + 1);
    out.phases.push_back(std::move(p));
  }
  // Separation indices are 0-based, negative for a datum in no phase; stored as ids from 1, with 0
  // for none.
  for (const int k : s.phaseOf) out.phaseOf.push_back(k < 0 ? 0 : k + 1);
  out.membership = s.membership;
  r.phases = std::move(out);
  for (const std::string& w : s.warnings) r.warnings.push_back(RunWarning{r.inputs.dataFile, 0, w, "phases", {}});
}

std::string phaseDataFile(std::string_view dataFile, const std::vector<std::int32_t>& lines,
                          const std::vector<std::int32_t>& phaseOf, std::int32_t id) {
  // Only the first min(lines, phaseOf) entries pair a datum with its line.
  std::vector<std::int32_t> wanted;
  for (std::size_t i = 0; i < lines.size() && i < phaseOf.size(); ++i)
    if (phaseOf[i] == id) wanted.push_back(lines[i]);
  std::sort(wanted.begin(), wanted.end());
  std::string out;
  std::int32_t line = 1;
  std::size_t next = 0;
  for (std::size_t at = 0; at < dataFile.size() && (line == 1 || next < wanted.size()); ++line) {
    std::size_t end = dataFile.find('\n', at);
    end = end == std::string_view::npos ? dataFile.size() : end + 1;
    const std::string_view text = dataFile.substr(at, end - at);
    if (line == 1 || (next < wanted.size() && wanted[next] == line)) {
      out += text;
      // A last line without a newline gets one, so the end record starts on its own line.
      if (out.back() != '\n') out += '\n';
      if (line != 1) ++next;
    }
    at = end;
  }
  if (out.empty()) out = "\n";
  return out + "  999\n";
}

std::vector<PhaseSite> phaseSites(const SiteOutcome& site) {
  const RunResult& r = site.result;
  std::vector<PhaseSite> out;
  // Without one data-file line per datum the file could not be cut, so no phase sites.
  if (!r.completed() || !r.phases || site.dataFileLines.size() != r.data.size()) return out;
  // As the run control's check counts the data in the misfit.
  constexpr std::int64_t kLeastInMisfit = 5;
  for (const StressPhase& p : r.phases->phases) {
    PhaseSite s;
    s.id = p.id;
    s.members = p.members;
    // Example: POURC 80 and 6 members give IND 480 / 100 = 4, below 5, so the phase gets only its
    // tooFew message.
    const std::int64_t IND = static_cast<std::int64_t>(r.inputs.POURC) * p.members / 100;
    if (IND < kLeastInMisfit) {
      s.tooFew = "phase " + std::to_string(p.id) + " has " + std::to_string(p.members) + " member" +
                 (p.members == 1 ? "" : "s") + ", which leave " + std::to_string(IND) +
                 " in the misfit (POURC " + std::to_string(r.inputs.POURC) +
                 "), and the four-stage search needs at least " + std::to_string(kLeastInMisfit) +
                 ": no text report of this phase";
      out.push_back(std::move(s));
      continue;
    }
    s.files.parameters = r.inputs.parametersFile;
    s.files.parametersText = site.parametersRead;
    s.files.data = r.inputs.dataFile + " (phase " + std::to_string(p.id) + ")";
    s.files.dataText = std::make_shared<const InputBytes>(
        InputBytes{phaseDataFile(site.dataFileRead, site.dataFileLines, r.phases->phaseOf, p.id), {}});
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<phases::PhaseOptions> phaseOptions(std::optional<int> K) {
  if (!K) return std::nullopt;
  phases::PhaseOptions o;
  // A K of 0 or less leaves fixedK at its default; no K gives no separation at all.
  if (*K > 0) o.fixedK = *K;
  return o;
}

}  // namespace run

#pragma once
// A completed run's selected data separated into stress phases
// (phases::separate), each phase's tensor then refined by the verification
// search on its members, with its own linearised confidence. Reads and fills
// the run's result value only; writes nothing. Also the site of each phase's
// own text report (--report-phases): the run's records of its members.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phases/separation.hpp"
#include "run/site_run.hpp"
#include "shared/run_result.hpp"

namespace run {

// After the trust assessment of a completed run: fills r.phases and appends
// the separation's warnings (code "phases"). Does nothing for a run that did
// not complete.
void separatePhases(RunResult& r, const phases::PhaseOptions& o);

// The separation a command line asks for: none (absent), K phases chosen by
// the data from 1 to 4 (0), or K given.
std::optional<phases::PhaseOptions> phaseOptions(std::optional<int> K);

// The data file of one phase: the title line of DATAFILE, then the records
// of the data whose phase (PHASEOF, by datum) is ID, found on their lines
// (LINES, by datum: 1 is the title), in file order, then an end line.
std::string phaseDataFile(std::string_view dataFile, const std::vector<std::int32_t>& lines,
                          const std::vector<std::int32_t>& phaseOf, std::int32_t id);

// The four-stage search of a phase: the parameters the site's run read, on
// the phase's data file, named "DATA (phase N)" in messages (a name that
// reads as no table). Absent runs: a phase whose members leave fewer than 5
// data in the misfit (IND = POURC x members / 100), with the reason.
struct PhaseSite {
  std::int32_t id = 0;
  std::int32_t members = 0;
  SiteFiles files;      // the report still to be named
  std::string tooFew;   // not empty: no run, and why
};
// One per phase of a completed run separated into phases, by id.
std::vector<PhaseSite> phaseSites(const SiteOutcome& site);

}  // namespace run

#pragma once
// --report-phases: beside the text report REPORT, one text report per stress
// phase, the four-stage search on that phase's members alone.
#include <string>
#include <vector>

#include "cli/output_paths.hpp"
#include "run/site_run.hpp"

namespace cli {

// The name of phase ID's report beside REPORT: ".phaseN" put before its
// extension ("out/site.txt" gives "out/site.phase1.txt"), ".phaseN.txt"
// added to a name without one ("out/site" gives "out/site.phase1.txt").
std::string phaseReportPath(const std::string& report, int id);

// Every phase report REPORT may have (one per phase a separation can find),
// checked with the other outputs before the run. OWNER names REPORT in
// messages ("the report (-o)", "the report of site X").
std::vector<NamedPath> phaseReportOutputs(const std::string& report, const std::string& owner);

// Runs and writes the report of each phase of SITE (a run separated into
// phases, its report REPORT) as run::runSite writes a report: whole, or kept
// as NAME.failed. A phase too small for the four-stage search gets none: a
// warning (code "phases") added to the site's result says why. A phase
// report of an earlier run left by this one (a phase it did not write) is
// removed. Returns the messages of the reports that could not be made.
std::vector<std::string> writePhaseReports(run::SiteOutcome& site, const std::string& report);

}  // namespace cli

#include "cli/phase_reports.hpp"

#include <filesystem>
#include <set>
#include <system_error>

#include "phases/separation.hpp"
#include "run/phase_run.hpp"

namespace cli {

namespace {

// The most phases a separation finds, so the most phase reports of a site.
int mostPhases() { return phases::PhaseOptions{}.maxPhases; }

}  // namespace

std::string phaseReportPath(const std::string& report, int id) {
  const std::filesystem::path path(report);
  const std::string phase = ".phase" + std::to_string(id);
  const std::string extension = path.extension().string();
  if (extension.empty()) return report + phase + ".txt";
  return report.substr(0, report.size() - extension.size()) + phase + extension;
}

std::vector<NamedPath> phaseReportOutputs(const std::string& report, const std::string& owner) {
  std::vector<NamedPath> out;
  for (int id = 1; id <= mostPhases(); ++id)
    out.push_back({phaseReportPath(report, id), "the report of phase " + std::to_string(id) + " of " + owner});
  return out;
}

std::vector<std::string> writePhaseReports(run::SiteOutcome& site, const std::string& report) {
  std::vector<std::string> errors;
  if (!site.result.completed() || !site.result.phases) return errors;
  std::set<int> made;  // written, or kept as NAME.failed beside the earlier one
  for (run::PhaseSite& phase : run::phaseSites(site)) {
    const std::string path = phaseReportPath(report, phase.id);
    if (!phase.tooFew.empty()) {
      site.result.warnings.push_back(
          RunWarning{site.result.inputs.dataFile, 0, phase.tooFew + " (" + path + ")", "phases", {}});
      continue;
    }
    phase.files.report = path;
    run::SiteOptions options;  // the data are the site's as its run read them
    const run::SiteOutcome out = run::runSite(phase.files, options);
    if (out.result.exitStatus != 0) {
      errors.push_back("quenor: the report of phase " + std::to_string(phase.id) + " (" + path +
                       ") was not made: " + out.result.error);
    }
    made.insert(phase.id);
  }
  // The phase reports of an earlier run that this one did not make.
  for (int id = 1; id <= mostPhases(); ++id) {
    if (made.count(id) != 0) continue;
    std::error_code ignored;
    std::filesystem::remove(phaseReportPath(report, id), ignored);
  }
  return errors;
}

}  // namespace cli

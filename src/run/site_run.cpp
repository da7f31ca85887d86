/*
 * Runs one site and returns every failure as an outcome with exitStatus 1 rather than throwing. It
 * first records the inputs and refuses a report path that is one of the inputs. It then binds the
 * console to /dev/null and the parameters and data units, and reads and checks the data. After
 * that it takes one of two paths: a large site, with no text report, or the four-stage search
 * writing the report. Only then, and in this order, come the data of unknown sense, the trust
 * assessment, the phases and the tilt test. Each call builds its own RunContext.
 */
#include "run/site_run.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/data_checks.hpp"
#include "data/field_conversion.hpp"
#include "layout/atomic_file.hpp"
#include "layout/io.hpp"
#include "layout/message_text.hpp"
#include "shared/constants.hpp"
#include "run/data_input.hpp"
#include "run/driver.hpp"
#include "run/large_site.hpp"
#include "run/phase_run.hpp"
#include "run/tilt_test.hpp"
#include "context/run_context.hpp"

using namespace data;

namespace run {

namespace {

// The check compares device and inode, so two spellings or hard links of one file match. It is
// false when either path does not exist, as with a report not yet written.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The message that ended the run: one message per line, each line's bytes
// made printable.
SiteOutcome failed(SiteOutcome out, const std::string& message) {
  // The inputs already filled in stay in the result, so a failed outcome still names its files.
  out.result.exitStatus = 1;
  out.result.error = layout::messageLines(message);
  return out;
}

// The parameters and data file the run read, each datum's line in it.
void keepWhatWasRead(SiteOutcome& out, const RunContext& run, const RunResult& result) {
  out.parametersRead = run.parametersBytes;
  out.dataFileRead = run.dataBytes;
  // The lines are kept in the order of result.data, one per datum.
  for (const DatumResult& d : result.data) out.dataFileLines.push_back(d.line);
}

}  // namespace

SiteOutcome runSite(const SiteFiles& files, const SiteOptions& options) {
  SiteOutcome out;
  RunInputs& in = out.result.inputs;
  in.parametersFile = files.parameters;
  in.dataFile = files.data;
  in.reportFile = files.report;
  in.station = files.station;

  // A report written on a stream has no file that could overwrite an input.
  if (files.report != "-") {
    for (const std::string* name : {&files.parameters, &files.data}) {
      // Parameters given as text have no file to compare.
      if (name == &files.parameters && !files.parametersText.empty()) continue;
      if (sameFile(files.report, *name)) {
        return failed(std::move(out), "quenor: the report " + files.report + " is the " +
                                          (name == &files.data ? "data" : "parameters") +
                                          " file: choose another name");
      }
    }
  }

  auto run = std::make_unique<RunContext>();
  run->result.inputs = in;
  run->progress = options.progress;
  // The console of a run without dialogue shows nothing.
  std::FILE* console = std::fopen("/dev/null", "w");
  if (console == nullptr) return failed(std::move(out), "quenor: cannot open /dev/null: " + layout::systemReason());
  run->io.bind(layout::STDOUT_UNIT, console, "", false, true);
  std::string why;
  if (!files.parametersText.empty()) {
    // No parameters file: the run reads the text of the values given.
    run->parametersBytes = files.parametersText;
    // The text is copied into the run so that the buffer lives as long as the bound stream and is
    // writable, since fmemopen takes a non-const buffer.
    std::FILE* text = fmemopen(run->parametersBytes.data(), run->parametersBytes.size(), "r");
    if (text == nullptr) return failed(std::move(out), "quenor: " + files.parameters + ": " + layout::systemReason());
    run->io.bind(PARAMETERS_UNIT, text, files.parameters, true, true);
  } else if (!run->io.open(PARAMETERS_UNIT, files.parameters, layout::Status::Old, &why)) {
    return failed(std::move(out), "quenor: cannot open " + files.parameters + ": " + why);
  }
  // A data text read by the caller carries its own read error, reported here before anything is
  // opened.
  if (files.dataText && !files.dataText->error.empty()) {
    return failed(std::move(out), "quenor: " + files.dataText->error);
  }
  if (!files.dataText && !run->io.open(DATA_UNIT, files.data, layout::Status::Old, &why)) {
    return failed(std::move(out), "quenor: cannot open " + files.data + ": " + why);
  }

  // The data read once, a table converted; errors of a table, or warnings
  // under --strict, run nothing.
  DataInput data;
  try {
    // Only a parameters file is taken here; given as text, its bytes are already in
    // run->parametersBytes.
    if (files.parametersText.empty()) takeParametersFile(*run, files.parameters);
    const Bedding* bedding = options.bedding ? &*options.bedding : nullptr;
    data = files.dataText
               ? takeDataText(*run, files.data, files.dataText->text, options.table, files.station, bedding)
               : takeDataFile(*run, files.data, options.table, files.station, bedding);
  } catch (const layout::RunEnded& end) {
    // A read that ends the run becomes the outcome's error, with exitStatus 1.
    return failed(std::move(out), end.message);
  }
  out.result.warnings = data.warnings;
  // Each table error goes on its own line, followed by a count line; for example, two errors end
  // with "2 error(s) in the table".
  if (!data.errors.empty()) {
    std::string message;
    for (const std::string& e : data.errors) message += e + "\n";
    message += "quenor: " + files.data + ": " + std::to_string(data.errors.size()) +
               " error(s) in the table: nothing is run";
    return failed(std::move(out), message);
  }
  // This check runs before the site's own notes below are added, so back_tilted and weighted_data
  // never trip --strict.
  if (options.strict && !out.result.warnings.empty()) {
    return failed(std::move(out), "quenor: " + files.data + ": " +
                                      std::to_string(out.result.warnings.size()) +
                                      " warning(s) on the data, and --strict makes them errors");
  }
  // What the run does to the data before the analysis, said once for the site.
  const auto warnSite = [&](std::string message, const char* code) {
    out.result.warnings.push_back(RunWarning{files.data, 0, std::move(message), code, {}});
  };
  // The data are back-tilted by either source: one bedding given, or the table's own bedding
  // columns.
  const bool tilted = options.bedding || data.beddingPerDatum;
  if (data.beddingPerDatum) {
    warnSite("the data were back-tilted each by its own bedding (the table's bedding columns) before the "
             "analysis: the text report shows the back-tilted records",
             "back_tilted");
  }
  if (options.bedding) {
    const Bedding& b = *options.bedding;
    char bed[64];
    // %g drops trailing zeros; for example, 120, 35 and overturned print as "120/35 overturned".
    std::snprintf(bed, sizeof bed, "%g/%g%s", b.dipDirection, b.dip, b.overturned ? " overturned" : "");
    warnSite(std::string("the data were back-tilted by the bedding ") + bed +
                 " (--bedding) before the analysis: the text report shows the back-tilted records",
             "back_tilted");
  }
  if (data.weighted) {
    warnSite("the data are weighted: the weights act on the answer, its confidence and the bootstrap, not on "
             "the text report's four-stage search",
             "weighted_data");
  }
  // The analysis gets the warnings so far, but out.result is replaced below by the run's result.
  run->result.warnings = out.result.warnings;

  // A large site: its data read whatever their number, no four-stage search
  // and no text report (run/large_site.hpp). So too a site whose data all
  // have an unknown sense.
  std::optional<LargeSite> large = readLargeSite(*run, data.noKnownSense);
  if (large && !large->error.empty()) return failed(std::move(out), large->error);
  // The unknown-sense case is tested before the size limit so that its more specific reason is the
  // one given.
  if (large && data.noKnownSense && files.report != "-" && !files.reportOptional) {
    return failed(std::move(out), "quenor: " + files.data +
                                      ": no datum has a known sense of slip, and the text report's four-stage "
                                      "search needs one: the report " + files.report +
                                      " cannot be written; run without -o (--json and --html give the answer)");
  }
  // Only a report named by -o without reportOptional makes a large site an error; otherwise it
  // goes unwritten with a warning.
  if (large && files.report != "-" && !files.reportOptional) {
    return failed(std::move(out), "quenor: " + files.data + " keeps " + std::to_string(large->result.data.size()) +
                                      " data, and the text report holds at most " + std::to_string(capacity::DATA) +
                                      ": the report " + files.report +
                                      " cannot be written; run without -o (--json and --html give the answer)");
  }
  std::vector<verify::SlipDatum> measured;
  if (large) {
    // The measured data are read before large->result is moved away.
    if (tilted) measured = measuredData(large->result, data.measuredText);
    keepWhatWasRead(out, *run, large->result);
    placeOnTableLines(large->result, data);
    out.result = std::move(large->result);
    if (data.noKnownSense) {
      out.result.warnings.push_back(RunWarning{out.result.inputs.dataFile, 0,
                                               "no datum has a known sense of slip: the text report's four-stage "
                                               "search cannot run and no text report is written (the answer "
                                               "comes from the verification search)",
                                               "report_not_written", {}});
    } else {
      out.result.warnings.push_back(reportNotWritten(out.result));
    }
  } else {
    // With no stream given, a report named "-" goes to stdout.
    std::FILE* reportStream = files.reportStream != nullptr ? files.reportStream : stdout;
    if (files.report == "-") {
      run->io.bind(REPORT_UNIT, reportStream, "standard output", false);
    } else if (!run->io.open(REPORT_UNIT, files.report, layout::Status::Unknown, &why)) {
      return failed(std::move(out), "quenor: cannot write " + files.report + ": " + why);
    }

    try {
      analyseOpenFiles(*run);
      run->io.closeAll();
    } catch (const layout::RunEnded& end) {
      // A run ended during the analysis keeps its partial result. failedReport takes the first
      // file that was kept, and the result carries the end message.
      placeOnTableLines(run->result, data);
      out.result = std::move(run->result);
      out.result.exitStatus = 1;
      out.result.error = end.message;
      if (!end.kept.empty()) out.failedReport = end.kept.front();
      return out;
    }
    // As in the large-site path, the measured data are read before run->result is moved.
    if (tilted) measured = measuredData(run->result, data.measuredText);
    keepWhatWasRead(out, *run, run->result);
    placeOnTableLines(run->result, data);
    out.result = std::move(run->result);
    // A report on a stream has no commit step, so the flush is the only point where a write error
    // appears.
    if (files.report == "-" && std::fflush(reportStream) != 0) {
      out.result.exitStatus = 1;
      out.result.error = "quenor: cannot write the report on standard output: " + layout::systemReason();
    }
  }
  // After the report: nothing of this goes into it. The rows of unknown
  // sense join the data first.
  addUnknownSense(out.result, data, run->parametersBytes);
  verify::assessTrust(out.result, options.trust);
  // Phases are separated after the trust assessment, on the assessed result.
  if (options.phases) separatePhases(out.result, *options.phases);
  if (options.bedding) out.result.tilt = tiltTest(out.result, *options.bedding, measured);
  // When both bedding sources apply, this per-datum test replaces the one above.
  if (data.beddingPerDatum) out.result.tilt = tiltTest(out.result, measured);
  return out;
}

}  // namespace run

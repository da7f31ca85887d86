/*
 * Parses the command line with CLI11 into one of three commands and runs it. run fills a
 * RunRequest, settles the parameters (a file, or default text changed by --keep, --draws and
 * --iseed), checks every output path, reads the data once and checks the station. It then runs the
 * site and writes the report, JSON, HTML and SVG. batch settles its parameters the same way and
 * hands a BatchRequest to runBatch, while convert turns a field table into the fixed-column data
 * file. Validators and option helpers are shared by the commands and write into the request
 * structs during parsing, before the command functions read them.
 */
#include "cli/commands.hpp"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cli/batch.hpp"
#include "cli/output_paths.hpp"
#include "cli/outputs.hpp"
#include "cli/phase_reports.hpp"
#include "cli/progress.hpp"
#include "graphics/html_page.hpp"
#include "output/json_report.hpp"
#include "layout/atomic_file.hpp"
#include "layout/message_text.hpp"
#include "data/back_tilt.hpp"
#include "data/field_conversion.hpp"
#include "run/data_input.hpp"
#include "run/default_parameters.hpp"
#include "run/focal_input.hpp"
#include "run/phase_run.hpp"
#include "run/site_run.hpp"
#include "verify/trust.hpp"

using namespace run;

namespace cli {

namespace {

// An option not given (an empty name given is a usage error, not this).
const std::string kUnset = std::string(1, '\0');

// The run-control values a command takes without a parameters file.
struct ControlOptions {
  // -1 can mark a value not given because every accepted value, checked by the ranges in
  // addControlOptions, is 0 or more.
  std::int32_t keep = -1, draws = -1, iseed = -1;  // -1: the default
  std::string writeParams = kUnset;
  // writeParams is left out of given() and tested on its own wherever the control options are
  // refused.
  bool given() const { return keep >= 0 || draws >= 0 || iseed >= 0; }
};

// Whether the file named PATH reads as a parameters file, told from its
// first bytes; a file that is not a regular file (a pipe, whose bytes would
// be taken from the run) counts as one, a file that cannot be read as not.
bool readsAsParameters(const std::string& path) {
  struct stat st{};
  // A path that exists but is neither a regular file nor a folder counts as parameters, and a
  // folder does not. A path stat cannot see falls through to fopen.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return !S_ISDIR(st.st_mode);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string text(4096, '\0');
  // At most 4096 bytes are read, and text is shrunk to what fread returned, so looksLikeParameters
  // never sees the unread padding.
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  return run::looksLikeParameters(text);
}

// The parameters of a run: a file, or with no file the defaults as the
// options change them, written as the text the run reads. FILES: the command
// line's files, parameters first when the first reads as a parameters file.
// Returns the exit status of a problem (2, with the message), 0 when the
// parameters are settled.
int settleParameters(std::vector<std::string>& files, const ControlOptions& control, bool many, run::SiteFiles& into) {
  // With many false: for "p d" where p reads as parameters, named is true. "d p" where only p
  // reads as parameters is refused with 2. "x y" where neither reads as parameters is still taken
  // as parameters then data. With many true, only a first file that reads as parameters is taken
  // as one.
  const bool named = files.size() >= 2 && readsAsParameters(files[0]);
  if (!many && files.size() == 2 && !named && readsAsParameters(files[1])) {
    tell("quenor: %s reads as a parameters file and %s does not: give the parameters file first, "
         "or the data file alone to run with the default parameters (see quenor --help)\n",
         files[1].c_str(), files[0].c_str());
    return 2;
  }
  // Two files are the parameters file and the data file, whatever their
  // content: a parameters file the run cannot read is its error to tell.
  if (named || (!many && files.size() == 2)) {
    // The control options only shape the default parameters, so giving them with a parameters file
    // is a usage error.
    if (control.given() || control.writeParams != kUnset) {
      tell("quenor: --keep, --draws, --iseed and --write-params set the parameters when no parameters "
           "file is given, and %s is one (see quenor --help)\n",
           files[0].c_str());
      return 2;
    }
    into.parameters = files[0];
    // After this, files holds only data files, which runOne and the batch path both rely on.
    files.erase(files.begin());
    return 0;
  }
  run::RunControl c;
  // Only the options given override RunControl's defaults. The parameters name becomes a label
  // rather than a path, and the text is what the run reads.
  if (control.keep >= 0) c.POURC = control.keep;
  if (control.draws >= 0) c.NTIR = control.draws;
  if (control.iseed >= 0) c.ISEED = control.iseed;
  into.parameters = "(default parameters)";
  into.parametersText = run::parametersText(c);
  return 0;
}

// --write-params: the parameters used, saved once the outputs are checked.
int writeParameters(const ControlOptions& control, const std::string& text) {
  // Nothing is written without --write-params. Both callers call this only after their output
  // checks pass, so a refused command leaves no parameters file behind.
  if (control.writeParams == kUnset) return 0;
  std::string why;
  if (!writeWhole(control.writeParams, text, why)) {
    tell("quenor: cannot write %s: %s\n", control.writeParams.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

// The options of the run-control values, on run and batch.
void addControlOptions(CLI::App* command, ControlOptions& control) {
  // CLI::Range rejects out-of-range values while parsing, so the -1 markers are only ever replaced
  // by accepted values.
  command->add_option("--keep", control.keep, "Without PARAMS: percentage of the data in the misfit (POURC, default 100)")
      ->check(CLI::Range(1, 100));
  command->add_option("--draws", control.draws, "Without PARAMS: random draws of the first stage (NTIR, default 999)")
      ->check(CLI::Range(1, 1000000));
  command->add_option("--iseed", control.iseed, "Without PARAMS: seed of the random draws (ISEED, default 0)")
      ->check(CLI::Range(0, 2147483647));
  command->add_option("--write-params", control.writeParams,
                      "Without PARAMS: also save the parameters used as a parameters file");
}

// The option values of run. parameters and data are filled in by runOne after settleParameters,
// not by the parser, and kUnset in json, html and svgDir means that output was not asked for.
struct RunRequest {
  std::vector<std::string> files;  // [PARAMS] DATA
  ControlOptions control;
  std::string parameters;
  std::string data;
  std::string report = "-";
  std::string json = kUnset;
  std::string html = kUnset;
  std::string svgDir = kUnset;
  std::string plot = "both";
  double friction = graphics::kDefaultFriction;
  bool strict = false;
  bool quiet = false;
  std::int32_t bootstrap = 0;
  std::uint64_t seed = 1;
  data::CsvLayout table;
  std::string station;  // --station: of a table of stations, the one run
  std::optional<int> phases;  // --phases: 0 auto, else the number of phases
  bool reportPhases = false;  // --report-phases: a text report per phase beside the report
  bool focal = false;  // --focal: DATA is a table of focal mechanisms
  std::optional<data::Bedding> bedding;  // --bedding, --overturned
};

// The station a run of DATA takes, told before anything runs: a table of
// several stations needs --station, which must name one of them, and
// --station needs a table of stations. Returns the exit status of a
// problem (2, with the message listing the stations), 0 when there is none.
int checkStation(const std::string& dataFile, const InputBytes& in, const std::string& station,
                 data::CsvLayout layout) {
  // An unreadable data file passes here, so that runSite reports the read error itself.
  if (!in.error.empty()) return 0;  // the run says why
  const std::string_view text = in.text;
  const bool table = data::looksLikeFieldTable(dataFile, text.substr(0, 4096), layout);
  const std::vector<std::string> names =
      table ? data::tableStations(text, layout).names : std::vector<std::string>{};
  std::string list;
  bool known = false;
  for (const std::string& n : names) {
    // list joins all the station names, for example "A, B, C", for the messages below.
    list += (list.empty() ? "" : ", ") + n;
    known = known || n == station;
  }
  std::string message;
  // There are three refusals: several stations with no --station, --station on a file without
  // stations, and --station naming none of them. A table of a single station needs no --station.
  if (station.empty() && names.size() > 1) {
    message = dataFile + " holds " + std::to_string(names.size()) + " stations: " + list +
              "; run one with --station NAME, or each as a site with quenor batch";
  } else if (!station.empty() && names.empty()) {
    message = "--station " + station + ": " + dataFile + " is not a table with a station column";
  } else if (!station.empty() && !known) {
    message = "--station " + station + ": " + dataFile + " holds no such station; its stations: " + list;
  }
  if (message.empty()) return 0;
  tell("quenor: %s\n", layout::messageText(message).c_str());
  return 2;
}

// Every file `quenor run` writes, checked against its inputs and each other
// before the run; the --svg folder made. Returns the exit status of a
// problem, 0 when there is none.
int checkRunOutputs(const RunRequest& request) {
  // The text report is always listed; the other outputs only when asked for.
  std::vector<cli::NamedPath> outputs = {{request.report, "the report (-o)"}};
  if (request.control.writeParams != kUnset) outputs.push_back({request.control.writeParams, "--write-params"});
  if (request.json != kUnset) outputs.push_back({request.json, "--json"});
  if (request.html != kUnset) outputs.push_back({request.html, "--html"});
  if (request.reportPhases) {
    for (cli::NamedPath& p : phaseReportOutputs(request.report, "the report (-o)")) outputs.push_back(std::move(p));
  }
  std::error_code ec;
  if (request.svgDir != kUnset) {
    // An existing --svg folder has each picture file checked; an empty name, or a folder not yet
    // made, is checked as a single path.
    if (request.svgDir.empty() || !std::filesystem::is_directory(request.svgDir, ec)) {
      outputs.push_back({request.svgDir, "--svg"});
    } else {
      for (const std::string& name : graphics::svgFileNames()) {
        outputs.push_back({(std::filesystem::path(request.svgDir) / name).string(), "--svg"});
      }
    }
  }
  const cli::PathProblem problem = cli::checkOutputPaths(
      {{request.parameters, "the parameters file"}, {request.data, "the data file"}}, outputs);
  if (problem.status != 0) {
    tell("%s\n", problem.message.c_str());
    return problem.status;
  }
  if (request.svgDir != kUnset) {
    // The folder is made only after the path checks pass, so a refused run creates nothing.
    std::filesystem::create_directories(request.svgDir, ec);
    if (ec || !std::filesystem::is_directory(request.svgDir)) {
      tell("quenor: cannot make the folder %s (--svg): %s\n", request.svgDir.c_str(),
                   ec ? ec.message().c_str() : "Not a directory");
      return 1;
    }
  }
  return 0;
}

// request is taken by value because parameters and data are filled in here. The order is
// parameters settled, outputs checked, data read and station checked, then --write-params saved,
// so a usage problem leaves no file written.
int runOne(RunRequest request) {
  SiteFiles files;
  std::vector<std::string> given = request.files;
  if (const int status = settleParameters(given, request.control, false, files); status != 0) return status;
  request.parameters = files.parameters;
  request.data = given.front();
  if (const int status = checkRunOutputs(request); status != 0) return status;
  // The data read once, here: the station told from them, the run reading
  // the same bytes.
  const auto bytes = std::make_shared<const InputBytes>(readInputFile(request.data));
  if (const int status = checkStation(request.data, *bytes, request.station, request.table); status != 0)
    return status;
  if (const int status = writeParameters(request.control, files.parametersText); status != 0) return status;
  files.data = request.data;
  files.dataText = bytes;
  // Focal mechanisms: the run reads the table of the planes chosen.
  std::optional<FocalInput> focal;
  if (request.focal) {
    focal = focalInput(request.data, bytes, request.table, request.station, request.friction);
    for (const std::string& e : focal->errors) tell("%s\n", e.c_str());
    // Every focal error is printed, then the run ends with 1 before runSite.
    if (!focal->errors.empty()) return 1;
    files.dataText = focal->table;
  }
  files.station = request.station;
  files.report = request.report;
  SiteOptions options;
  options.strict = request.strict;
  options.table = request.table;
  // The draws bar is passed to runSite directly, while the resamples bar is driven through the
  // trust progress callback; both are finished once runSite returns.
  ProgressBar bar("draws");
  options.progress = &bar;
  ProgressBar resamples("resamples");
  options.trust.bootstrap = request.bootstrap;
  options.trust.seed = request.seed;
  options.trust.friction = request.friction;
  options.trust.progress = [&](std::int64_t done, std::int64_t total) { resamples.update(done, total); };
  options.phases = phaseOptions(request.phases);
  options.bedding = request.bedding;
  SiteOutcome out = runSite(files, options);
  bar.finish();
  resamples.finish();
  if (focal) {
    markNodalPlanes(out.result, *focal);
    out.result.warnings.insert(out.result.warnings.begin(), focal->warnings.begin(), focal->warnings.end());
  }
  const std::vector<std::string> phaseReportErrors =
      request.reportPhases ? writePhaseReports(out, request.report) : std::vector<std::string>{};
  for (const RunWarning& w : out.result.warnings) tell("%s\n", warningLine(w).c_str());
  int status = out.result.exitStatus;
  if (status != 0) tell("%s\n", out.result.error.c_str());
  for (const std::string& e : phaseReportErrors) tell("%s\n", e.c_str());
  if (!phaseReportErrors.empty()) status = 1;
  if (request.json != kUnset) {
    std::string why;
    const output::JsonExtras extras{QUENOR_VERSION};
    // The JSON is written even for a failed run, with the failure passed to writeOutput.
    if (!writeOutput(request.json, output::runJson(out.result, extras), status != 0, why)) {
      tell("quenor: cannot write %s: %s\n", request.json.c_str(), why.c_str());
      status = 1;
    }
  }
  if (request.html != kUnset || request.svgDir != kUnset) {
    std::string why;
    const std::string html = request.html == kUnset ? "" : request.html;
    const std::string svg = request.svgDir == kUnset ? "" : request.svgDir;
    // --plot is validated to poles, planes or both, so the final branch covers only "both".
    const PictureChoices choices{request.friction, request.plot == "poles"    ? graphics::NetChoice::Poles
                                                   : request.plot == "planes" ? graphics::NetChoice::Planes
                                                                              : graphics::NetChoice::Both};
    if (!writePictures(out.result, html, svg, why, choices)) {
      tell("quenor: cannot write %s\n", why.c_str());
      status = 1;
    }
  }
  // The summary line is printed only on success, but the bootstrap line whenever a bootstrap
  // result exists, quiet aside.
  if (status == 0 && !request.quiet) tell("quenor: %s\n", summaryLine(out.result).c_str());
  if (out.result.bootstrap && !request.quiet) {
    tell("quenor: %s\n", verify::bootstrapSummaryLine(*out.result.bootstrap).c_str());
  }
  return status;
}

struct ConvertRequest {
  std::string input;
  std::string output = "-";
  std::string title;
  data::CsvLayout table;
  std::string station;  // --station: of a table of stations, the one converted
};

// A field-data table written as the fixed-column data file.
int convertOne(const ConvertRequest& request) {
  // The output is checked against the table before anything is read, so -o naming the table itself
  // is refused without touching it.
  const cli::PathProblem problem =
      cli::checkOutputPaths({{request.input, "the table"}}, {{request.output, "the data file (-o)"}});
  if (problem.status != 0) {
    tell("%s\n", problem.message.c_str());
    return problem.status;
  }
  std::string why;
  {
    // The table is opened once up front only to report the system's reason when it cannot be read;
    // the file is closed again at once.
    std::FILE* f = std::fopen(request.input.c_str(), "r");
    if (f == nullptr) {
      tell("quenor: cannot open %s: %s\n", request.input.c_str(), layout::systemReason().c_str());
      return 1;
    }
    std::fclose(f);
  }
  const FieldDataInput table = readFieldData(request.input, request.title, request.table, request.station);
  // isTable false means the file was not recognised as a table at all, which is a separate failure
  // from errors in its rows.
  if (!table.isTable) {
    tell(
                 "quenor: %s: not a field-data table (a .csv or .tsv file, or a header naming "
                 "the columns, such as strike,dip,rake)\n",
                 request.input.c_str());
    return 1;
  }
  for (const RunWarning& w : table.warnings) tell("%s\n", warningLine(w).c_str());
  for (const std::string& e : table.errors) tell("%s\n", e.c_str());
  // Any row error means nothing is written, even when other rows converted.
  if (!table.errors.empty()) {
    tell("quenor: %s: %zu error(s) in the table: nothing written\n",
                 request.input.c_str(), table.errors.size());
    return 1;
  }
  if (!writeWhole(request.output, table.dataFileText, why)) {
    tell("quenor: cannot write %s: %s\n", request.output.c_str(), why.c_str());
    return 1;
  }
  tell(
               "quenor: %s: %d faults converted (%s form); angles rounded to whole degrees, "
               "the largest rounding %.2f deg\n",
               request.input.c_str(), table.rows, table.form.c_str(), table.largestRoundingDeg);
  return 0;
}

// A seed of the bootstrap: a whole number from 0 to 2^64 - 1, written in
// decimal digits only.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      // Only digits pass, so signs, spaces and letters are refused before strtoull, which would
      // otherwise accept leading whitespace or a minus sign.
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return "the seed must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
      }
      errno = 0;
      // The value itself is discarded; the call only tests for ERANGE, which strtoull sets when
      // the digits exceed 2^64 - 1, for example 18446744073709551616.
      std::strtoull(text.c_str(), nullptr, 10);
      if (errno == ERANGE) return "the seed " + text + " is larger than 18446744073709551615";
      return "";
    },
    "SEED");

// A table's separator and decimal mark as the command line writes them; 0
// for any other text.
char separatorOf(const std::string& text) {
  // The word "tab" names the tab character, and 0 is what the validators below refuse.
  return text == "," ? ',' : text == ";" ? ';' : text == "tab" ? '\t' : 0;
}
char decimalMarkOf(const std::string& text) { return text == "." ? '.' : text == "," ? ',' : 0; }

const CLI::Validator kSeparator(
    [](std::string& text) -> std::string {
      return separatorOf(text) != 0 ? "" : "the separator is ',', ';' or 'tab', not '" + text + "'";
    },
    "SEP");
const CLI::Validator kDecimalMark(
    [](std::string& text) -> std::string {
      return decimalMarkOf(text) != 0 ? "" : "the decimal mark is '.' or ',', not '" + text + "'";
    },
    "MARK");

// --sep and --decimal of a command that reads tables: where given, they
// stand for the separator and decimal mark found from each table.
void addTableOptions(CLI::App* command, data::CsvLayout& layout) {
  // The option functions write into layout while parsing, so layout must outlive app.parse; the
  // request structs in runCommandLine do.
  command
      ->add_option_function<std::string>(
          "--sep", [&layout](const std::string& text) { layout.delimiter = separatorOf(text); },
          "A table's separator: ',', ';' or 'tab' (default: found from its header and rows)")
      ->check(kSeparator);
  command
      ->add_option_function<std::string>(
          "--decimal", [&layout](const std::string& text) { layout.decimal = decimalMarkOf(text); },
          "A table's decimal mark: '.' or ',' (default: found from its rows)")
      ->check(kDecimalMark);
  // --weight-by accepts only the word "quality", and then just sets the flag.
  command
      ->add_option_function<std::string>(
          "--weight-by", [&layout](const std::string&) { layout.weightByQuality = true; },
          "Weigh a table's data by its quality column (1 best to 4: weights 1, 0.75, 0.5, 0.25) in place of "
          "a weight column")
      ->check(CLI::IsMember({"quality"}));
}

// --bedding DIPDIR/DIP and --overturned: the bedding the data are
// back-tilted by before the analysis.
const CLI::Validator kBedding(
    [](std::string& text) -> std::string {
      // parseBedding decides both the accepted form and the ranges; the validator only turns a
      // refusal into the message.
      if (data::parseBedding(text)) return "";
      return "the bedding is DIPDIR/DIP, a dip direction from 0 to 360 and a dip from 0 to 90 in degrees "
             "(for example 090/30), not '" + text + "'";
    },
    "DIPDIR/DIP");

void addBeddingOptions(CLI::App* command, std::optional<data::Bedding>& bedding) {
  CLI::Option* given =
      command
          ->add_option_function<std::string>(
              "--bedding",
              [&bedding](const std::string& text) {
                // --overturned may be parsed before --bedding, so its flag is carried over when
                // bedding is reassigned here.
                const bool overturned = bedding && bedding->overturned;
                bedding = data::parseBedding(text);
                if (bedding) bedding->overturned = overturned;
              },
              "Back-tilt every plane and striation about the strike of the bedding DIPDIR/DIP (e.g. 090/30) "
              "until it is horizontal, before the analysis; the JSON gives the tilt test")
          ->check(kBedding);
  command
      ->add_flag_callback(
          "--overturned",
          [&bedding] {
            // When --overturned comes first it makes an empty Bedding just to hold the flag, which
            // --bedding then fills; needs() makes sure --bedding is given too.
            if (!bedding) bedding = data::Bedding{};
            bedding->overturned = true;
          },
          "The bedding of --bedding is overturned: turned back by 180 - DIP, up through the vertical")
      ->needs(given);
}

// --phases: "auto", or the number of phases from 1 to kMaxPhases.
constexpr int kMaxPhases = 4;
const CLI::Validator kPhases(
    [](std::string& text) -> std::string {
      // Accepts "auto" or one digit from '1' to '0' + kMaxPhases, that is "1" to "4"; "0" and "10"
      // fail.
      if (text == "auto" || (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kMaxPhases)) return "";
      return "--phases is 'auto' or a number of phases from 1 to " + std::to_string(kMaxPhases) + ", not '" + text + "'";
    },
    "auto|K");

// The option --phases as the number it gives: 0 for "auto".
void addPhasesOption(CLI::App* command, std::optional<int>& phases) {
  // stoi only ever sees the single digit the validator let through, and "auto" becomes 0.
  command
      ->add_option_function<std::string>(
          "--phases", [&phases](const std::string& text) { phases = text == "auto" ? 0 : std::stoi(text); },
          "Separate the selected data into stress phases: 'auto' (1 to 4, chosen by the data) or K; "
          "in the JSON and summary.csv")
      ->check(kPhases);
}

// --report-phases, on run and batch: given with --phases only (checked once
// the command line is read, reportPhasesRefused).
void addReportPhasesOption(CLI::App* command, bool& reportPhases) {
  command->add_flag("--report-phases", reportPhases,
                    "With --phases: also write each phase's text report, the four-stage search on its members, "
                    "as REPORT.phaseN.txt beside the report");
}

// Why --report-phases cannot be taken (exit status 2), or "": it needs
// --phases, and a report named by a file.
std::string reportPhasesRefused(bool reportPhases, const std::optional<int>& phases, const std::string& report) {
  if (!reportPhases) return "";
  if (!phases) return "--report-phases writes one text report per stress phase, and needs --phases auto or --phases K";
  // "-" is standard output, which has no file name for the phase reports to sit beside.
  if (report == "-") return "--report-phases writes REPORT.phaseN.txt beside the text report REPORT: name it with -o REPORT";
  return "";
}

// --focal, on run and batch.
constexpr const char* kFocalHelp =
    "DATA is a table of focal mechanisms (strike, dip, rake of either nodal plane): each event's fault plane "
    "is the nodal plane more unstable under the answer (--friction)";

// Resamples of the bootstrap at most: 10,000 give percentiles of the cones
// to a fraction of a degree; more only take longer.
constexpr std::int32_t kMaxResamples = 10000;

}  // namespace

// When outputClosed is true, any output given as "-" is refused with status 1 before the command
// runs.
int runCommandLine(int argc, char** argv, bool outputClosed) {
  CLI::App app("quenor: the reduced stress tensor that best explains a set of fault-slip data.\n"
               "Without arguments quenor asks for its three files on the console.",
               "quenor");
  app.set_version_flag("--version", "quenor " QUENOR_VERSION);
  app.require_subcommand(1);
  app.footer(
      "\nCommands (quenor COMMAND --help for each):\n"
      "  quenor run [PARAMS] DATA [-o REPORT] [--json FILE] [--html FILE] [--svg DIR]\n"
      "             [--station NAME] [--bootstrap N] [--seed S]\n"
      "             [--phases auto|K [--report-phases]] [--focal] [--weight-by quality]\n"
      "             [--bedding DIPDIR/DIP [--overturned]] [--friction MU] [--strict] [-q]\n"
      "  quenor batch [PARAMS] DATA... --out DIR [--json] [--html] [--jobs N]\n"
      "             [--bootstrap N] [--seed S]\n"
      "             [--phases auto|K [--report-phases]] [--focal] [--weight-by quality]\n"
      "             [--bedding DIPDIR/DIP [--overturned]] [--friction MU] [--strict] [-q]\n"
      "  quenor convert IN [-o OUT] [--title TEXT]\n"
      "DATA may be the fixed-column data file or a table of faults (.csv, .tsv); a table\n"
      "with a station column holds one site per station (batch runs each).\n"
      "Without PARAMS: the default parameters, changed by --keep, --draws, --iseed.\n"
      "\nExit status: 0 done, 1 input error (file, data, parameters), 2 usage error.\n");
  app.fallthrough(false);

  // one and many must live through app.parse, since the option callbacks write into them.
  RunRequest one;
  CLI::App* run = app.add_subcommand("run", "Analyse one site: [PARAMS] DATA, report on standard output or -o");
  run->add_option("DATA", one.files,
                  "PARAMS DATA: the parameters file, then the fault-slip data file; or DATA alone, run with the "
                  "default parameters (every datum selected, INDX 1, POURC 100, NTIR 999, ISEED 0, IMP 0)")
      ->required()
      ->expected(1, 2);
  addControlOptions(run, one.control);
  run->add_option("-o,--output", one.report, "Text report file ('-': standard output)");
  run->add_option("--json", one.json, "Results as JSON to FILE ('-': standard output)");
  run->add_option("--html", one.html, "Graphical report: a self-contained web page to FILE");
  run->add_option("--svg", one.svgDir, "Each picture as a standalone SVG file into DIR");
  run->add_option("--plot", one.plot, "Nets of the data on the page: poles, planes or both (default both)")
      ->check(CLI::IsMember({"poles", "planes", "both"}));
  run->add_option("--friction", one.friction, "Friction coefficient of the data's instability and the Mohr diagram's line (default 0.6)")
      ->check(CLI::Range(0.0, 10.0));
  run->add_flag("--strict", one.strict, "Warnings on the data are errors: nothing is run");
  run->add_flag("-q,--quiet", one.quiet, "No summary line on standard error");
  run->add_option("--bootstrap", one.bootstrap, "Resample the kept data N times for confidence cones (at most 10000)")
      ->check(CLI::Range(0, kMaxResamples));
  run->add_option("--seed", one.seed, "Seed of the bootstrap resamples (default 1)")->check(kSeed);
  addTableOptions(run, one.table);
  run->add_option("--station", one.station, "Of a table with a station column, the station to run");
  addPhasesOption(run, one.phases);
  addReportPhasesOption(run, one.reportPhases);
  run->add_flag("--focal", one.focal, kFocalHelp);
  addBeddingOptions(run, one.bedding);

  BatchRequest many;
  CLI::App* batch = app.add_subcommand("batch", "Analyse many sites with one parameters file, in parallel");
  std::vector<std::string> batchFiles;
  ControlOptions batchControl;
  batch->add_option("DATA", batchFiles,
                    "[PARAMS] DATA...: the parameters file when the first file reads as one, then the data files; "
                    "without it, the default parameters")
      ->required();
  addControlOptions(batch, batchControl);
  batch->add_option("--out", many.outDir, "Folder for STEM.txt, STEM.json and summary.csv")->required();
  batch->add_flag("--json", many.json, "Also write STEM.json for each site");
  batch->add_flag("--html", many.html, "Also write STEM.html for each site and index.html");
  batch->add_option("--wsm", many.wsm, "Also write each site's SHmax and regime in the World Stress Map's fields (CSV) to FILE");
  batch->add_option("--jobs", many.jobs, "Threads (default: one per core)")->check(CLI::Range(1u, 1024u));
  batch->add_flag("--strict", many.strict, "Warnings on the data are errors: that site is not run");
  batch->add_flag("-q,--quiet", many.quiet, "No summary lines on standard error");
  batch->add_option("--bootstrap", many.bootstrap, "Resample each site's kept data N times (at most 10000)")
      ->check(CLI::Range(0, kMaxResamples));
  batch->add_option("--seed", many.seed, "Seed of the bootstrap resamples (default 1)")->check(kSeed);
  batch->add_option("--friction", many.friction, "Friction coefficient of the data's instability and the Mohr diagram's line (default 0.6)")
      ->check(CLI::Range(0.0, 10.0));
  addTableOptions(batch, many.table);
  addPhasesOption(batch, many.phases);
  addReportPhasesOption(batch, many.reportPhases);
  batch->add_flag("--focal", many.focal, kFocalHelp);
  addBeddingOptions(batch, many.bedding);

  // The first argument is checked before parsing so that a misspelled command gets a message
  // listing the commands; anything starting with '-' is left to the parser.
  const std::string first = argv[1];
  if (!first.empty() && first[0] != '-' && first != "run" && first != "batch" &&
      first != "convert") {
    tell("quenor: unknown command '%s': the commands are run, batch and convert (see quenor --help)\n",
                 first.c_str());
    return 2;
  }
  ConvertRequest conversion;
  CLI::App* convert =
      app.add_subcommand("convert", "Write a field-data table (CSV/TSV) as the fixed-column data file");
  convert->add_option("IN", conversion.input, "Table of faults (.csv or .tsv)")->required();
  convert->add_option("-o,--output", conversion.output, "Data file ('-': standard output)");
  convert->add_option("--title", conversion.title, "Title line (default: the table's file name)");
  addTableOptions(convert, conversion.table);
  convert->add_option("--station", conversion.station, "Of a table with a station column, the station to convert");

  // Help and version requests return through app.exit, which prints them; any other parse error is
  // a usage error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    tell("quenor: %s (see quenor --help)\n", what.c_str());
    return 2;
  }
  for (const auto& [reportPhases, phases, report] :
       {std::tuple{run->parsed() && one.reportPhases, one.phases, one.report},
        std::tuple{batch->parsed() && many.reportPhases, many.phases, std::string("STEM.txt")}}) {
    if (const std::string why = reportPhasesRefused(reportPhases, phases, report); !why.empty()) {
      tell("quenor: %s (see quenor --help)\n", why.c_str());
      return 2;
    }
  }
  if (run->parsed()) {
    for (const auto& [path, role] : {std::pair{&one.report, "the report (-o)"}, std::pair{&one.json, "--json"},
                                     std::pair{&one.html, "--html"}}) {
      // Each of the report, --json and --html given as "-" is refused when standard output is
      // closed; kUnset never equals "-".
      if (outputClosed && *path == "-") {
        tell("quenor: standard output is closed: %s cannot go there; name a file\n", role);
        return 1;
      }
    }
    return runOne(one);
  }
  if (convert->parsed()) {
    if (outputClosed && conversion.output == "-") {
      tell("quenor: standard output is closed: the data file (-o) cannot go there; name a file\n");
      return 1;
    }
    return convertOne(conversion);
  }
  run::SiteFiles parameters;
  // Reaching here means batch was the command parsed, since exactly one subcommand is required.
  if (const int status = settleParameters(batchFiles, batchControl, true, parameters); status != 0) return status;
  if (batchFiles.empty()) {
    tell("quenor: batch: no data file after the parameters file %s (see quenor --help)\n", parameters.parameters.c_str());
    return 2;
  }
  many.parameters = parameters.parameters;
  many.parametersText = parameters.parametersText;
  many.data = batchFiles;
  // runBatch's own path checks leave out --write-params, so it is checked here against every data
  // file before it is written.
  if (batchControl.writeParams != kUnset) {
    std::vector<cli::NamedPath> inputs;
    for (const std::string& d : many.data) inputs.push_back({d, "the data file"});
    const cli::PathProblem problem = cli::checkOutputPaths(inputs, {{batchControl.writeParams, "--write-params"}});
    if (problem.status != 0) {
      tell("%s\n", problem.message.c_str());
      return problem.status;
    }
  }
  // The parameters are saved before the batch starts, so they are kept even if the batch then
  // fails.
  if (const int status = writeParameters(batchControl, parameters.parametersText); status != 0) return status;
  return runBatch(many);
}

}  // namespace cli

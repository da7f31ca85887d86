#pragma once
// One site run without the dialogue: the parameters and data files named,
// the report written whole or kept as REPORT.failed, the data checked first.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/back_tilt.hpp"
#include "data/csv_table.hpp"
#include "phases/separation.hpp"
#include "run/data_input.hpp"
#include "shared/run_result.hpp"
#include "verify/trust.hpp"

struct RunContext;
class RunProgress;

namespace run {

struct SiteFiles {
  // The parameters file's name; with parametersText set, the name the run
  // gives the parameters it reads from that text instead of a file.
  std::string parameters;
  std::string parametersText;
  std::string data;
  // The data file as the caller read it already (null: the run reads the
  // file named data): each input is read once, whatever runs it.
  std::shared_ptr<const InputBytes> dataText;
  // Of a table of stations, the station this site is ("": the table's only one).
  std::string station;
  // The report's file name; "-" writes it on reportStream instead.
  std::string report = "-";
  std::FILE* reportStream = nullptr;
  // A site of more data than the text report holds writes none: false makes
  // a report named here (not "-") an error for such a site, true lets it go
  // unwritten with a warning, as the report on standard output always does.
  bool reportOptional = false;
};

struct SiteOptions {
  // Warnings on the data are errors: nothing is run.
  bool strict = false;
  // Told of the draws of a long run (null: nothing).
  RunProgress* progress = nullptr;
  // A table's delimiter and decimal mark where they are given (--sep,
  // --decimal), else found from the table.
  data::CsvLayout table;
  // After a whole run: the verification search, and the bootstrap when asked.
  verify::TrustOptions trust;
  // After the trust assessment: the selected data separated into stress
  // phases (--phases; absent: not separated).
  std::optional<phases::PhaseOptions> phases;
  // The bedding the data are back-tilted by before the analysis (--bedding;
  // absent: the data as measured), and the tilt test then made.
  std::optional<data::Bedding> bedding;
};

// How a site run went, besides its result value.
struct SiteOutcome {
  RunResult result;  // exitStatus 0 after a whole run, 1 otherwise (error says why)
  std::string failedReport;  // REPORT.failed when the run kept what it wrote
  // What the four-stage search read: the parameters, and the data file (a
  // table converted, back-tilted) with the line of each datum of
  // result.data in it. Empty when the run ended before its data were read.
  std::string parametersRead, dataFileRead;
  std::vector<std::int32_t> dataFileLines;
};

// Runs the analysis of one site. Never throws for an input error: the
// outcome holds it. Safe to call from several threads at once.
SiteOutcome runSite(const SiteFiles& files, const SiteOptions& options);

}  // namespace run

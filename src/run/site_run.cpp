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
#include "run/driver.hpp"
#include "shared/run_context.hpp"

namespace {

// An input file that can be read, or the reason it cannot.
bool readable(const std::string& name, std::string& why) {
  struct stat st{};
  if (stat(name.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "Is a directory";
    return false;
  }
  std::FILE* f = std::fopen(name.c_str(), "r");
  if (f == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  std::fclose(f);
  return true;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

SiteOutcome failed(SiteOutcome out, std::string message) {
  out.result.exitStatus = 1;
  out.result.error = layout::messageText(message);
  return out;
}

}  // namespace

std::string warningLine(const RunWarning& w) {
  std::string s = "quenor: " + w.file;
  if (w.line > 0) s += ":" + std::to_string(w.line);
  return layout::messageText(s + ": " + w.message);
}

FieldDataInput readFieldData(const std::string& dataFile, const std::string& title) {
  FieldDataInput in;
  std::string text;
  if (!readTextFile(dataFile, text)) return in;
  if (!looksLikeFieldTable(dataFile, std::string_view(text).substr(0, 4096))) return in;
  in.isTable = true;
  const ConvertedData c = convertFieldData(text, dataFile, title);
  in.dataFileText = c.dataFileText;
  in.tableLines = c.csvLines;
  in.largestRoundingDeg = c.largestRoundingDeg;
  in.rows = c.rows;
  in.form = c.form;
  for (const FieldDiagnostic& d : c.diagnostics) {
    if (d.error) {
      in.errors.push_back("quenor: " + formatDiagnostic(d));
    } else {
      in.warnings.push_back(RunWarning{d.file, d.line, d.message});
    }
  }
  return in;
}

std::vector<RunWarning> dataFileWarnings(const std::string& dataFile) {
  std::ifstream in(dataFile, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return checkDataFile(text.str(), dataFile);
}

SiteOutcome runSite(const SiteFiles& files, const SiteOptions& options) {
  SiteOutcome out;
  RunInputs& in = out.result.inputs;
  in.parametersFile = files.parameters;
  in.dataFile = files.data;
  in.reportFile = files.report;

  std::string why;
  for (const std::string* name : {&files.parameters, &files.data}) {
    if (!readable(*name, why)) return failed(std::move(out), "quenor: cannot open " + *name + ": " + why);
  }
  if (files.report != "-") {
    for (const std::string* name : {&files.parameters, &files.data}) {
      if (sameFile(files.report, *name)) {
        return failed(std::move(out), "quenor: the report " + files.report + " is the " +
                                          (name == &files.data ? "data" : "parameters") +
                                          " file: choose another name");
      }
    }
  }

  // A table of field data is converted first; the run then reads the data
  // file it makes, and its warnings are placed on the table's lines.
  const FieldDataInput table = readFieldData(files.data);
  if (table.isTable) {
    if (!table.errors.empty()) {
      std::string message;
      for (const std::string& e : table.errors) message += e + "\n";
      message += "quenor: " + files.data + ": " + std::to_string(table.errors.size()) +
                 " error(s) in the table: nothing is run";
      return failed(std::move(out), message);
    }
    out.result.warnings = table.warnings;
    for (RunWarning w : checkDataFile(table.dataFileText, files.data)) {
      const std::size_t record = w.line >= 2 ? static_cast<std::size_t>(w.line - 2) : 0;
      w.line = record < table.tableLines.size() ? table.tableLines[record] : 0;
      out.result.warnings.push_back(w);
    }
  } else {
    out.result.warnings = dataFileWarnings(files.data);
  }
  if (options.strict && !out.result.warnings.empty()) {
    return failed(std::move(out), "quenor: " + files.data + ": " +
                                      std::to_string(out.result.warnings.size()) +
                                      " warning(s) on the data, and --strict makes them errors");
  }

  auto run = std::make_unique<RunContext>();
  run->result.inputs = in;
  run->result.warnings = out.result.warnings;
  run->progress = options.progress;
  // The console of a run without dialogue shows nothing.
  std::FILE* console = std::fopen("/dev/null", "w");
  run->io.bind(layout::STDOUT_UNIT, console, "", false, true);
  run->io.open(PARAMETERS_UNIT, files.parameters, layout::Status::Old);
  if (table.isTable) {
    std::FILE* converted = fmemopen(const_cast<char*>(table.dataFileText.data()),
                                    table.dataFileText.size(), "r");
    if (converted == nullptr) {
      return failed(std::move(out), "quenor: " + files.data + ": " + layout::systemReason());
    }
    run->io.bind(DATA_UNIT, converted, files.data, true, true);
  } else {
    run->io.open(DATA_UNIT, files.data, layout::Status::Old);
  }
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
    out.result = std::move(run->result);
    out.result.exitStatus = 1;
    out.result.error = end.message;
    if (!end.kept.empty()) out.failedReport = end.kept.front();
    return out;
  }
  out.result = std::move(run->result);
  if (files.report == "-" && std::fflush(reportStream) != 0) {
    out.result.exitStatus = 1;
    out.result.error = "quenor: cannot write the report on standard output: " + layout::systemReason();
  }
  // After the report: nothing of this goes into it.
  verify::assessTrust(out.result, options.trust);
  return out;
}

#include "run/data_input.hpp"

#include <cstdio>

#include "data/data_checks.hpp"
#include "data/field_conversion.hpp"
#include "layout/atomic_file.hpp"
#include "layout/io.hpp"
#include "layout/message_text.hpp"
#include "shared/constants.hpp"
#include "context/run_context.hpp"

using namespace data;

namespace run {

std::string warningLine(const RunWarning& w) {
  std::string s = "quenor: " + w.file;
  if (w.line > 0) s += ":" + std::to_string(w.line);
  return layout::messageText(s + ": " + w.message);
}

namespace {

// A table of field data converted (TEXT is the table's whole content).
FieldDataInput convertTable(const std::string& text, const std::string& dataFile, const std::string& title,
                            CsvLayout layout) {
  FieldDataInput in;
  in.isTable = true;
  const ConvertedData c = convertFieldData(text, dataFile, title, layout);
  in.dataFileText = c.dataFileText;
  in.tableLines = c.csvLines;
  in.tableLabels = c.labels;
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
  // The data file's checks on the records written, on the table's lines:
  // convert and run warn alike.
  for (RunWarning& w : checkConvertedData(c, dataFile)) in.warnings.push_back(std::move(w));
  return in;
}

bool isTable(const std::string& dataFile, const std::string& text, CsvLayout layout) {
  return looksLikeFieldTable(dataFile, std::string_view(text).substr(0, 4096), layout);
}

}  // namespace

FieldDataInput readFieldData(const std::string& dataFile, const std::string& title, CsvLayout layout) {
  std::string text;
  if (!readTextFile(dataFile, text) || !isTable(dataFile, text, layout)) return {};
  return convertTable(text, dataFile, title, layout);
}

DataInput takeDataFile(RunContext& run, const std::string& dataFile, CsvLayout layout) {
  DataInput out;
  std::string text, why;
  if (!run.io.readRest(DATA_UNIT, text, capacity::INPUT_BYTES, &why)) {
    run.io.endRun("quenor: cannot read " + dataFile + ": " + why);
  }
  if (isTable(dataFile, text, layout)) {
    // The run reads the data file the table converts to; the warnings of
    // its checks are placed on the table's lines.
    FieldDataInput table = convertTable(text, dataFile, "", layout);
    out.isTable = true;
    out.errors = std::move(table.errors);
    out.warnings = std::move(table.warnings);
    out.tableLines = std::move(table.tableLines);
    out.tableLabels = std::move(table.tableLabels);
    run.dataBytes = std::move(table.dataFileText);
  } else {
    out.warnings = checkDataFile(text, dataFile);
    run.dataBytes = std::move(text);
  }
  // An empty file stays on its unit, at its end.
  if (run.dataBytes.empty()) return out;
  std::FILE* bytes = fmemopen(run.dataBytes.data(), run.dataBytes.size(), "r");
  if (bytes == nullptr) run.io.endRun("quenor: " + dataFile + ": " + layout::systemReason());
  run.io.bind(DATA_UNIT, bytes, dataFile, true, true);
  return out;
}

void placeOnTableLines(RunResult& result, const DataInput& data) {
  if (!data.isTable) return;
  for (DatumResult& d : result.data) {
    // Record k of the converted file is its line k + 1 (the title first).
    const long record = static_cast<long>(d.line) - 2;
    if (record >= 0 && record < static_cast<long>(data.tableLabels.size()))
      d.label = data.tableLabels[static_cast<std::size_t>(record)];
    d.line = tableLine(data.tableLines, d.line);
  }
}

void takeParametersFile(RunContext& run, const std::string& parametersFile) {
  std::string why;
  if (!run.io.readRest(PARAMETERS_UNIT, run.parametersBytes, capacity::INPUT_BYTES, &why)) {
    run.io.endRun("quenor: cannot read " + parametersFile + ": " + why);
  }
  // An empty file stays on its unit, at its end.
  if (run.parametersBytes.empty()) return;
  std::FILE* bytes = fmemopen(run.parametersBytes.data(), run.parametersBytes.size(), "r");
  if (bytes == nullptr) run.io.endRun("quenor: " + parametersFile + ": " + layout::systemReason());
  run.io.bind(PARAMETERS_UNIT, bytes, parametersFile, true, true);
}

}  // namespace run

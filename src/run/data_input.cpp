/*
 * Turns the data file of a run into the bytes the engine reads on DATA_UNIT. If the first 4096
 * bytes look like a field table, convertTable converts it to data-file text, splitting diagnostics
 * into errors and warnings; otherwise the file's own checks run. takeDataText then optionally
 * back-tilts the records with per-row or site bedding, keeps the measured text, and binds an
 * in-memory stream over run.dataBytes. After the run, placeOnTableLines puts table lines and
 * labels onto results, and addUnknownSense merges in rows of unknown sense.
 */
#include "run/data_input.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/data_checks.hpp"
#include "data/field_conversion.hpp"
#include "layout/atomic_file.hpp"
#include "layout/io.hpp"
#include "layout/message_text.hpp"
#include "run/large_site.hpp"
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
                            CsvLayout layout, ConvertedData* kept = nullptr, const std::string& station = {}) {
  FieldDataInput in;
  in.isTable = true;
  ConvertedData converted = convertFieldData(text, dataFile, title, layout, station);
  const ConvertedData& c = converted;
  in.dataFileText = c.dataFileText;
  in.largestRoundingDeg = c.largestRoundingDeg;
  in.rows = c.rows;
  in.form = c.form;
  for (const FieldDiagnostic& d : c.diagnostics) {
    if (d.error) {
      // Error diagnostics become "quenor: " messages. All others become warnings of kind
      // table_value.
      in.errors.push_back("quenor: " + formatDiagnostic(d));
    } else {
      in.warnings.push_back(RunWarning{d.file, d.line, d.message, "table_value", {}});
    }
  }
  // The data file's checks on the records written, on the table's lines:
  // convert and run warn alike.
  if (c.rows > 0) {
    // The checks run only when the table produced at least one record.
    for (RunWarning& w : checkConvertedData(c, dataFile)) in.warnings.push_back(std::move(w));
  }
  if (const std::size_t n = c.unknownSense.rows.size(); n > 0) {
    in.warnings.push_back(RunWarning{dataFile, 0,
                                     std::to_string(n) + " row(s) of unknown sense of slip (first on line " +
                                         std::to_string(c.unknownSense.rows.front().line) +
                                         ") are left out of the data file and the text report's four-stage "
                                         "search, which need a sense; the answer (JSON, page) takes them as lines",
                                     "sense_unknown_excluded", {}});
  }
  // This move must come last, because c refers to converted and the fields of in were copied from
  // it above.
  if (kept != nullptr) *kept = std::move(converted);
  return in;
}

// The bedding of each row, where it gives one.
std::vector<std::optional<Bedding>> beddingsOf(const std::vector<TableRow>& rows) {
  std::vector<std::optional<Bedding>> out;
  out.reserve(rows.size());
  for (const TableRow& r : rows) out.push_back(r.bedding);
  return out;
}

bool isTable(const std::string& dataFile, const std::string& text, CsvLayout layout) {
  // Only the first 4096 bytes are judged; substr clamps for shorter text.
  return looksLikeFieldTable(dataFile, std::string_view(text).substr(0, 4096), layout);
}

}  // namespace

FieldDataInput readFieldData(const std::string& dataFile, const std::string& title, CsvLayout layout,
                             const std::string& station) {
  std::string text;
  // An unreadable file or one that is not a table gives an empty result with isTable false.
  if (!readTextFile(dataFile, text) || !isTable(dataFile, text, layout)) return {};
  ConvertedData c;
  FieldDataInput in = convertTable(text, dataFile, title, layout, &c, station);
  // Here the records keep their measured orientation; only the run applies per-row bedding.
  if (c.bedded) {
    in.warnings.push_back(RunWarning{dataFile, 0,
                                     "the table's bedding columns are not applied: the data file holds the "
                                     "records as measured (quenor run turns each back with its bedding)",
                                     "input", {}});
  }
  return in;
}

DataInput takeDataFile(RunContext& run, const std::string& dataFile, CsvLayout layout, const std::string& station,
                       const Bedding* bedding) {
  std::string text, why;
  // At most INPUT_BYTES are read; a failure ends the run with the reason.
  if (!run.io.readRest(DATA_UNIT, text, capacity::INPUT_BYTES, &why)) {
    run.io.endRun("quenor: cannot read " + dataFile + ": " + why);
  }
  return takeDataText(run, dataFile, std::move(text), layout, station, bedding);
}

InputBytes readInputFile(const std::string& path) {
  InputBytes in;
  // A Units object of its own is used, so the run's data unit is not opened here.
  layout::Units units;
  constexpr int UNIT = DATA_UNIT;
  std::string why;
  if (!units.open(UNIT, path, layout::Status::Old, &why)) {
    in.error = "cannot open " + path + ": " + why;
  } else if (!units.readRest(UNIT, in.text, capacity::INPUT_BYTES, &why)) {
    in.error = "cannot read " + path + ": " + why;
    // The text is cleared on failure, so the caller sees either an error or text, not both.
    in.text.clear();
  }
  return in;
}

DataInput takeDataText(RunContext& run, const std::string& dataFile, std::string text, CsvLayout layout,
                       const std::string& station, const Bedding* bedding) {
  DataInput out;
  if (isTable(dataFile, text, layout)) {
    // The run reads the data file the table converts to; the warnings of
    // its checks are placed on the table's lines.
    ConvertedData c;
    FieldDataInput table = convertTable(text, dataFile, "", layout, &c, station);
    out.isTable = true;
    out.errors = std::move(table.errors);
    out.warnings = std::move(table.warnings);
    out.tableRows = std::move(c.recordRows);
    out.weighted = c.weighted;
    out.unknownSense = std::move(c.unknownSense);
    out.station = std::move(c.station);
    out.latitude = c.latitude;
    out.longitude = c.longitude;
    out.x = c.x;
    out.y = c.y;
    run.dataBytes = std::move(table.dataFileText);
    // The table held only rows of unknown sense, so those become the data, the record rows and the
    // bytes the unit reads.
    if (c.rows == 0 && !out.unknownSense.dataFileText.empty()) {
      // Only rows of unknown sense: the unit reads them, and no four-stage
      // search runs.
      out.noKnownSense = true;
      run.dataBytes = std::move(out.unknownSense.dataFileText);
      out.tableRows = std::move(out.unknownSense.rows);
      out.unknownSense = {};
    }
    // Both bedding sources are given, so an error is recorded and the per-datum back-tilt is
    // skipped.
    if (c.bedded && bedding != nullptr) {
      out.errors.push_back("quenor: " + dataFile +
                           ": the table gives each datum its bedding (bedding columns), and --bedding the "
                           "site's: give one or the other");
    } else if (c.bedded) {
      // Each datum turned back with its own beds.
      out.beddingPerDatum = true;
      out.measuredText = std::move(run.dataBytes);
      // Each record is back-tilted with its own row's bedding; measuredText keeps the converted,
      // untilted text.
      run.dataBytes = backTiltDataFile(out.measuredText, beddingsOf(out.tableRows));
      if (!out.unknownSense.dataFileText.empty()) {
        out.unknownSense.dataFileText =
            backTiltDataFile(out.unknownSense.dataFileText, beddingsOf(out.unknownSense.rows));
      }
    }
  } else {
    out.warnings = checkDataFile(text, dataFile);
    if (!station.empty()) {
      out.errors.push_back("quenor: " + dataFile + ": station '" + station +
                           "' names a station of a table, and this is a data file of one site");
    }
    run.dataBytes = std::move(text);
  }
  // The faults turned back with their beds: the run reads the data back-tilted.
  if (bedding != nullptr) {
    out.measuredText = std::move(run.dataBytes);
    run.dataBytes = backTiltDataFile(out.measuredText, *bedding);
    if (!out.unknownSense.dataFileText.empty()) {
      out.unknownSense.dataFileText = backTiltDataFile(out.unknownSense.dataFileText, *bedding);
    }
  }
  // An empty file stays on its unit, at its end; bytes read before the run
  // with nothing in them read as an empty file.
  if (run.dataBytes.empty() && run.io.isOpen(DATA_UNIT)) return out;
  // Empty bytes are bound to /dev/null, which reads as end of file at once.
  std::FILE* bytes = run.dataBytes.empty() ? std::fopen("/dev/null", "r")
                                           : fmemopen(run.dataBytes.data(), run.dataBytes.size(), "r");
  if (bytes == nullptr) run.io.endRun("quenor: " + dataFile + ": " + layout::systemReason());
  run.io.bind(DATA_UNIT, bytes, dataFile, true, true);
  return out;
}

void placeOnTableLines(RunResult& result, const DataInput& data) {
  if (!data.isTable) return;
  result.inputs.station = data.station;
  result.inputs.latitude = data.latitude;
  result.inputs.longitude = data.longitude;
  result.inputs.x = data.x;
  result.inputs.y = data.y;
  for (DatumResult& d : result.data) {
    // Record k of the converted file is its line k + 1 (the title first).
    const long record = static_cast<long>(d.line) - 2;
    if (record >= 0 && record < static_cast<long>(data.tableRows.size())) {
      const TableRow& row = data.tableRows[static_cast<std::size_t>(record)];
      d.label = row.label;
      d.id = row.id;
      d.number = row.number;
      d.fields = row.fields;
      d.weight = row.weight;
    }
    if (data.noKnownSense) {
      d.senseKnown = false;
      d.sense = 'U';  // the record's letter was only the line's way
    }
    // The converted file's line number is replaced by the table line that produced the record.
    d.line = tableLine(data.tableRows, d.line);
  }
}

void addUnknownSense(RunResult& result, const DataInput& data, const std::string& parametersBytes) {
  if (data.unknownSense.dataFileText.empty()) return;
  // A separate RunContext reads only the unknown-sense records with the same parameters, so the
  // main run's units are left alone.
  RunContext lines;
  lines.parametersBytes = parametersBytes;
  lines.dataBytes = data.unknownSense.dataFileText;
  lines.result.inputs = result.inputs;
  std::optional<LargeSite> read = readLargeSite(lines, true);
  if (!read) return;
  // Their own rows: lines, labels, ids, numbers, columns and weights.
  DataInput own;
  own.isTable = true;
  own.tableRows = data.unknownSense.rows;
  own.noKnownSense = true;
  own.station = data.station;
  own.latitude = data.latitude;
  own.longitude = data.longitude;
  own.x = data.x;
  own.y = data.y;
  placeOnTableLines(read->result, own);
  std::vector<DatumResult> merged;
  merged.reserve(result.data.size() + read->result.data.size());
  // Both lists must already be in line order. std::merge keeps that order and puts the main result
  // first on equal lines.
  std::merge(std::make_move_iterator(result.data.begin()), std::make_move_iterator(result.data.end()),
             std::make_move_iterator(read->result.data.begin()), std::make_move_iterator(read->result.data.end()),
             std::back_inserter(merged), [](const DatumResult& a, const DatumResult& b) { return a.line < b.line; });
  result.data = std::move(merged);
  result.dataRead += read->result.dataRead;
  // The answer's IND: POURC of all its data, at least 5 where they allow.
  const auto N = static_cast<std::int64_t>(result.data.size());
  // Example: POURC 30 and N 12 give 3, clamped up to 5. N 3 gives 0, clamped to the range 3..3, so
  // 3.
  const auto IND = static_cast<std::int32_t>(result.inputs.POURC * N / 100);
  result.inputs.IND = static_cast<std::int32_t>(std::clamp<std::int64_t>(IND, std::min<std::int64_t>(N, 5), N));
}

void takeParametersFile(RunContext& run, const std::string& parametersFile) {
  std::string why;
  if (!run.io.readRest(PARAMETERS_UNIT, run.parametersBytes, capacity::INPUT_BYTES, &why)) {
    run.io.endRun("quenor: cannot read " + parametersFile + ": " + why);
  }
  // An empty file stays on its unit, at its end.
  if (run.parametersBytes.empty()) return;
  // As with the data file, the stream reads parametersBytes in place, so that string must stay
  // unchanged while the unit is bound.
  std::FILE* bytes = fmemopen(run.parametersBytes.data(), run.parametersBytes.size(), "r");
  if (bytes == nullptr) run.io.endRun("quenor: " + parametersFile + ": " + layout::systemReason());
  run.io.bind(PARAMETERS_UNIT, bytes, parametersFile, true, true);
}

}  // namespace run

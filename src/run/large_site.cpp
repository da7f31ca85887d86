/*
 * Reads a site's parameters and data a second time, in a separate RunContext whose report and
 * console go to /dev/null and whose input units read in-memory copies of the bytes. A site with
 * more kept data than capacity::DATA is thus read without the four-stage search. The selection,
 * the data and the run control, with any imposed axes or tensor, are read in the run's order. The
 * result then carries the inputs, kept data and warnings, marked fourStageSkipped.
 */
#include "run/large_site.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "context/run_context.hpp"
#include "data/fault_data.hpp"
#include "layout/io.hpp"
#include "run/parameters_file.hpp"
#include "shared/constants.hpp"

namespace run {

namespace {

// Binds UNIT to a copy of BYTES held by the run.
bool bindBytes(RunContext& run, int unit, std::string& bytes, std::string_view name) {
  // The stream reads over BYTES in place, so they must outlive it; here they are the new context's
  // own copies.
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "r");
  if (f == nullptr) return false;
  run.io.bind(unit, f, name, true, true);
  return true;
}

}  // namespace

std::optional<LargeSite> readLargeSite(const RunContext& from, bool always) {
  // A title, more than capacity::DATA records and the end record: fewer
  // lines hold no large site.
  const auto lines = std::count(from.dataBytes.begin(), from.dataBytes.end(), '\n') + 1;
  if (from.parametersBytes.empty() || (lines < capacity::DATA + 2 && !always)) return std::nullopt;

  auto run = std::make_unique<RunContext>();
  run->anyNumberOfData = true;
  run->result = from.result;
  run->dataBytes = from.dataBytes;
  run->parametersBytes = from.parametersBytes;
  // Both the report unit and the standard-output unit need an open stream; if either fopen fails,
  // the other is closed and the site is not read here.
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  std::FILE* console = std::fopen("/dev/null", "w");
  if (nowhere == nullptr || console == nullptr) {
    if (nowhere != nullptr) std::fclose(nowhere);
    if (console != nullptr) std::fclose(console);
    return std::nullopt;
  }
  run->io.bind(REPORT_UNIT, nowhere, "/dev/null", false, true);
  run->io.bind(layout::STDOUT_UNIT, console, "", false, true);
  if (!bindBytes(*run, PARAMETERS_UNIT, run->parametersBytes, from.io.unitName(PARAMETERS_UNIT)) ||
      !bindBytes(*run, DATA_UNIT, run->dataBytes, from.io.unitName(DATA_UNIT))) {
    return std::nullopt;
  }

  try {
    ENREG(*run);
    data::GEOLOG(*run);
  } catch (const layout::RunEnded&) {
    return std::nullopt;
  }
  // The kept count after selection decides; the line count above only spares reading small files.
  if (run->TIR.NDATA <= capacity::DATA && !always) return std::nullopt;

  LargeSite out;
  try {
    // The run control and what the starting tensor would read: a large
    // site reads its parameters whole, as any run does.
    std::int32_t POURC = 0, NTIR = 0, IMP = 0;
    chosenParameters(*run, POURC, NTIR, IMP);
    // INDX 2 to 5 read the axes record and 6 the tensor, as the first draw would, so the
    // parameters file is read to its end; INDX 1 reads nothing more.
    if (run->TIRAZ.INDX >= 2 && run->TIRAZ.INDX <= 5) {
      float R = 0.0f;
      imposedAxes(*run, R);
    } else if (run->TIRAZ.INDX == 6) {
      Vec4 X{};
      imposedTensor(*run, X);
    }
    run->io.closeAll();
  } catch (const layout::RunEnded& end) {
    out.error = end.message;
  }
  out.result = std::move(run->result);
  out.result.fourStageSkipped = true;
  return out;
}

RunWarning reportNotWritten(const RunResult& r) {
  return RunWarning{r.inputs.dataFile, 0,
                    "the text report holds at most " + std::to_string(capacity::DATA) + " data: not written for " +
                        std::to_string(r.data.size()) +
                        " (the answer, its confidence and the pictures come from the verification search)",
                    "report_not_written", {}};
}

}  // namespace run

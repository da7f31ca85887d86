#pragma once
// A large site: more kept data than the text report's four-stage search
// holds (capacity::DATA). Its parameters and data are read as every run
// reads them, the report's records going nowhere; the four-stage search does
// not run, and the answer is the verification search's alone (docs/json.md).
#include <optional>
#include <string>

#include "shared/run_result.hpp"

struct RunContext;

namespace run {

struct LargeSite {
  RunResult result;   // inputs, kept data and warnings as read; no stage ran
  std::string error;  // the message that ended the reading ("": read whole)
};

// Reads the parameters and the data that RUN holds as bytes (run.parametersBytes,
// run.dataBytes, as the data unit and the parameters unit will read them), its
// result's inputs and warnings the start of the large site's. Absent when the
// kept data fit the four-stage search, or when the reading ends before their
// number is known: the run then reads them itself, and says why it ends.
// ALWAYS: read them whatever their number, for a site whose four-stage
// search cannot run (no datum of known sense).
std::optional<LargeSite> readLargeSite(const RunContext& run, bool always = false);

// The remark of a large site whose text report is not written.
RunWarning reportNotWritten(const RunResult& r);

}  // namespace run

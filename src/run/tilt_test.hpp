#pragma once
// The tilt test of a run on back-tilted data: does the site fit one stress
// better with its faults turned back with their beds, or as measured?
#include <string_view>
#include <vector>

#include "data/back_tilt.hpp"
#include "shared/run_result.hpp"
#include "verify/slip_misfit.hpp"

namespace run {

// The selected data of R as measured: each datum's plane and striation read
// from its own line of MEASURED, the data file before back-tilting (R's data
// still on the data file's lines), as the run reads a record.
std::vector<verify::SlipDatum> measuredData(const RunResult& r, std::string_view measured);

// The tilt test: the answer's misfit on the back-tilted data against the
// best misfit the verification search finds on the data as measured, with
// the same IND, and which is the smaller beyond the rounding of the
// back-tilted records to whole degrees. Without an answer, the bedding alone.
TiltTest tiltTest(const RunResult& r, const data::Bedding& bedding, const std::vector<verify::SlipDatum>& measured);
// The same for data back-tilted each by its own bedding (perDatum).
TiltTest tiltTest(const RunResult& r, const std::vector<verify::SlipDatum>& measured);

}  // namespace run

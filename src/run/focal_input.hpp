#pragma once
// A table of focal mechanisms made the table of faults a run reads
// (--focal): each event's fault plane chosen (run/focal_choice.hpp) and
// written in place of the plane given, the rest of the table as it is.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/csv_table.hpp"
#include "run/data_input.hpp"
#include "shared/run_result.hpp"

namespace run {

struct FocalInput {
  // The table the run reads: the chosen planes on the events' own lines.
  std::shared_ptr<const InputBytes> table;
  std::map<int, std::int32_t> planeOfLine;  // table line -> 1 or 2 (nodal plane chosen)
  std::vector<std::string> errors;          // "quenor: FILE:LINE: why"; any: nothing is run
  std::vector<RunWarning> warnings;
};

// The focal mechanisms of FILENAME (its bytes BYTES) of the site STATION ("":
// every row), chosen for the friction MU. A table that cannot be read as focal
// mechanisms gives errors; bytes that could not be read are passed on as
// they are, for the run to say why.
FocalInput focalInput(const std::string& fileName, const std::shared_ptr<const InputBytes>& bytes,
                      data::CsvLayout layout, const std::string& station, double mu);

// Each datum of R read from a focal mechanism given the plane it is
// (DatumResult::nodalPlane), by its table line.
void markNodalPlanes(RunResult& r, const FocalInput& in);

}  // namespace run

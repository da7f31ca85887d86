// The parameters-file readers in the order of a run: the selection part
// (ENREG), the run control with its checks, then the imposed tensor
// (INDX = 6) or the principal-axes record and the first draw (INDX = 2 to 5).
// The data file is taken as already read, with 30 kept data. Every input is
// read by a fresh run, so a value the file leaves out keeps a fresh run's.
#include <cstddef>
#include <cstdint>

#include "harness.hpp"
#include "model/starting_tensor.hpp"
#include "run/parameters_file.hpp"
#include "context/run_context.hpp"

using namespace model;
using namespace run;

namespace {

constexpr int PEEK = 11;
// Skipping ISEED generator values costs one step each: larger counts are
// valid but only make the target slow.
constexpr std::int32_t MAXSEED = 100000;

// The run-control group as it will be read: the bytes after the lines the
// selection part used, read on units of their own.
bool seedTooLarge(const RunContext& run, const std::uint8_t* data, std::size_t size) {
  int lines = run.io.linesRead(3);
  std::size_t at = 0;
  while (lines > 0 && at < size) {
    if (data[at++] == '\n') --lines;
  }
  layout::Units peek;
  fuzz::bindInput(peek, PEEK, data + at, size - at, "peek");
  std::int32_t INDX = 0, POURC = 0, NTIR = 0, ISEED = 0, IMP = 0;
  const layout::Outcome outcome = layout::tryListRead(peek, PEEK, INDX, POURC, NTIR, ISEED, IMP);
  return outcome == layout::Outcome::Done && ISEED > MAXSEED;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunContext run;
  fuzz::bindInput(run.io, 3, data, size, "fuzz.par");
  fuzz::Report report(run.io);
  run.TIR.NDATA = 30;
  for (int I = 1; I <= 80; ++I) run.MODI2.TITRE(I) = 'T';
  Vec4 X{};
  try {
    ENREG(run);
    if (run.EEET.NLIST < 0 || run.EEET.NLIST > 200) __builtin_trap();
    if (seedTooLarge(run, data, size)) return 0;
    std::int32_t POURC = 0, NTIR = 0, IMP = 0;
    chosenParameters(run, POURC, NTIR, IMP);
    if (run.IND.IND < 5 || run.IND.IND > run.TIR.NDATA) __builtin_trap();
    if (run.TIRAZ.INDX == 6) {
      imposedTensor(run, X);
    } else if (run.TIRAZ.INDX > 1) {
      imposedAxes(run, X(4));
      EULAZ(run, 1, X(1), X(2), X(3), X(4));
    }
  } catch (const layout::RunEnded&) {
  }
  report.finishAndCheck();
  return 0;
}

// The parameters-file readers in the order of a run: the selection part
// (ENREG), the run control with its checks, then group 4a (INDX = 6) or
// group 4b (INDX = 2 to 5, read by the first draw of EULAZ). The data file is
// taken as already read, with 30 kept data.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "harness.hpp"
#include "model/generator.hpp"
#include "model/tensor.hpp"
#include "run/chosen_parameters.hpp"
#include "run/selection.hpp"
#include "shared/blocks.hpp"

namespace {

constexpr int PEEK = 11;
// Skipping ISEED generator values costs one step each: larger counts are
// valid but only make the target slow.
constexpr std::int32_t MAXSEED = 100000;

// The run-control group as it will be read: the bytes after the lines the
// selection part used.
bool seedTooLarge(const std::uint8_t* data, std::size_t size) {
  int lines = layout::linesRead(3);
  std::size_t at = 0;
  while (lines > 0 && at < size) {
    if (data[at++] == '\n') --lines;
  }
  fuzz::bindInput(PEEK, data + at, size - at, "peek");
  std::int32_t INDX = 0, POURC = 0, NTIR = 0, ISEED = 0, IMP = 0;
  const layout::Outcome outcome = layout::tryListRead(PEEK, INDX, POURC, NTIR, ISEED, IMP);
  layout::close(PEEK);
  return outcome == layout::Outcome::Done && ISEED > MAXSEED;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::catchRunEnds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::bindInput(3, data, size, "fuzz.par");
  fuzz::Report report;
  resetGenerator();
  // A fresh run: a "/" in the run control leaves the values as they start.
  EEETC.ISEL = 0;
  EEETC.IECHO = 0;
  EEET.NLIST = 0;
  TIRAZ.ISEED = 0;
  TIRAZ.INDX = 0;
  TIR.NDATA = 30;
  for (int I = 1; I <= 80; ++I) MODI2.TITRE(I) = 'T';
  Vec4 X{};
  try {
    ENREG();
    if (EEET.NLIST < 0 || EEET.NLIST > 200) __builtin_trap();
    if (seedTooLarge(data, size)) {
      layout::closeAll();
      return 0;
    }
    std::int32_t POURC = 0, NTIR = 0, IMP = 0;
    chosenParameters(POURC, NTIR, IMP);
    if (IND.IND < 5 || IND.IND > TIR.NDATA) __builtin_trap();
    if (TIRAZ.INDX == 6) {
      imposedTensor(X);
    } else if (TIRAZ.INDX > 1) {
      EULAZ(1, X(1), X(2), X(3), X(4));
    }
  } catch (const fuzz::RunEnded&) {
  }
  report.finishAndCheck();
  return 0;
}

// The data-file reader GEOLOG over a whole data file made of the fuzzer's
// bytes, with a fixed selection (data 12 and 14 left out) and the echo on.
// Kept data must have finite unit vectors.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/fault_data.hpp"
#include "harness.hpp"
#include "context/run_context.hpp"

using namespace data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunContext run;
  fuzz::bindInput(run.io, 4, data, size, "fuzz.dat");
  fuzz::Report report(run.io);
  run.EEETC.ISEL = 0;
  run.EEETC.IECHO = 1;
  run.EEET.NLIST = 2;
  run.EEET.LIST(1) = 12;
  run.EEET.LIST(2) = 14;
  run.TIR.NDATA = -1;
  bool ended = false;
  try {
    GEOLOG(run);
  } catch (const layout::RunEnded&) {
    ended = true;
  }
  report.finish();  // the echo holds the title and labels: any text
  if (ended) return 0;
  if (run.TIR.NDATA < 0 || run.TIR.NDATA > 300) __builtin_trap();
  for (int K = 1; K <= run.TIR.NDATA; ++K) {
    for (int J = 1; J <= 3; ++J) {
      if (!std::isfinite(run.TIR.NORMAL(K, J)) || !std::isfinite(run.TIR.STRIE(K, J))) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

// The data-file reader GEOLOG over a whole data file made of the fuzzer's
// bytes, with a fixed selection (data 12 and 14 left out) and the echo on.
// Kept data must have finite unit vectors.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/fault_data.hpp"
#include "harness.hpp"
#include "shared/blocks.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::catchRunEnds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::bindInput(4, data, size, "fuzz.dat");
  fuzz::Report report;
  EEETC.ISEL = 0;
  EEETC.IECHO = 1;
  EEET.NLIST = 2;
  EEET.LIST(1) = 12;
  EEET.LIST(2) = 14;
  TIR.NDATA = -1;
  bool ended = false;
  try {
    GEOLOG();
  } catch (const fuzz::RunEnded&) {
    ended = true;
  }
  report.finish();  // the echo holds the title and labels: any text
  if (ended) return 0;
  if (TIR.NDATA < 0 || TIR.NDATA > 300) __builtin_trap();
  for (int K = 1; K <= TIR.NDATA; ++K) {
    for (int J = 1; J <= 3; ++J) {
      if (!std::isfinite(TIR.NORMAL(K, J)) || !std::isfinite(TIR.STRIE(K, J))) __builtin_trap();
    }
  }
  return 0;
}

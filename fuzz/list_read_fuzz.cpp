// List-directed reads of integers and reals. The first byte chooses the kind
// of each of up to eight values, the second their number; the rest is the
// file read. A handled read comes first, then an unhandled one on the records
// that follow.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "harness.hpp"

namespace {
constexpr int UNIT = 10;
constexpr int MAXITEMS = 8;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned kinds = data[0];
  const int n = 1 + data[1] % MAXITEMS;
  layout::Units io;
  fuzz::bindInput(io, UNIT, data + 2, size - 2, "fuzz.txt");
  std::int32_t ints[MAXITEMS] = {};
  float reals[MAXITEMS] = {};
  layout::Item items[MAXITEMS];
  for (int i = 0; i < n; ++i) {
    items[i] = (kinds >> i) & 1u ? layout::item(reals[i]) : layout::item(ints[i]);
  }
  try {
    for (const bool handled : {true, false}) {
      layout::listReadItems(io, UNIT, items, n, handled);
      // A value taken by a read is a usable number.
      for (int i = 0; i < n; ++i) {
        if (!std::isfinite(reals[i])) __builtin_trap();
      }
    }
  } catch (const layout::RunEnded&) {
  }
  return 0;
}

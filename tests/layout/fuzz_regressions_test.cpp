// Inputs that once broke the list-directed read under the fuzzer, replayed:
// the first byte gives the kind of each value (bit set: real), the second
// their number (1 + byte mod 8), the rest is the file read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "capture.hpp"

namespace {

TEST(ListReadRegressions, NoValueReadIsInfiniteOrNaN) {
  const std::filesystem::path dir =
      std::filesystem::path(QUENOR_SOURCE_DIR) / "fuzz" / "regressions" / "list_read";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream f(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2) continue;
    ++replayed;
    const unsigned kinds = static_cast<unsigned char>(bytes[0]);
    const int n = 1 + static_cast<unsigned char>(bytes[1]) % 8;
    layout::Units io;
    layout_test::input(io, bytes.substr(2));
    std::int32_t ints[8] = {};
    float reals[8] = {};
    layout::Item items[8];
    for (int i = 0; i < n; ++i) {
      items[i] = (kinds >> i) & 1u ? layout::item(reals[i]) : layout::item(ints[i]);
    }
    layout::listReadItems(io, layout_test::IN, items, n, true);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(reals[i])) << entry.path();
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace

// Cost of the statements the report writes most: a plot line of character
// items and a table of reals, written to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "layout/io.hpp"
#include "shared/farray.hpp"

namespace {

constexpr int UNIT = 9;

// Units of the benchmark: UNIT bound to /dev/null.
void bindNull(layout::Units& io) { io.bind(UNIT, std::fopen("/dev/null", "w"), "/dev/null", false, true); }

void PlotLines(benchmark::State& state) {
  layout::Units io;
  bindNull(io);
  FArray<char, 80> line{};
  for (char& c : line) c = '.';
  for (auto _ : state) {
    for (int k = 0; k < 40; ++k) layout::write(io, UNIT, "(T10,80A1)", line);
  }
}
BENCHMARK(PlotLines);

void RealTable(benchmark::State& state) {
  layout::Units io;
  bindNull(io);
  FArray<float, 300> v{};
  for (int i = 1; i <= 300; ++i) v(i) = static_cast<float>(i) * 1.37f - 100.0f;
  for (auto _ : state) layout::write(io, UNIT, "(1X,6E14.6)", v);
}
BENCHMARK(RealTable);

}  // namespace

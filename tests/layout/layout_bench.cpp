// Cost of the statements the report writes most: a plot line of character
// items and a table of reals, written to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "layout/io.hpp"
#include "shared/farray.hpp"

namespace {

constexpr int UNIT = 9;

void bindNull() {
  if (!layout::isOpen(UNIT)) layout::bind(UNIT, std::fopen("/dev/null", "w"), "/dev/null", false, true);
}

void PlotLines(benchmark::State& state) {
  bindNull();
  FArray<char, 80> line{};
  for (char& c : line) c = '.';
  for (auto _ : state) {
    for (int k = 0; k < 40; ++k) layout::write(UNIT, "(T10,80A1)", line);
  }
}
BENCHMARK(PlotLines);

void RealTable(benchmark::State& state) {
  bindNull();
  FArray<float, 300> v{};
  for (int i = 1; i <= 300; ++i) v(i) = static_cast<float>(i) * 1.37f - 100.0f;
  for (auto _ : state) layout::write(UNIT, "(1X,6E14.6)", v);
}
BENCHMARK(RealTable);

}  // namespace

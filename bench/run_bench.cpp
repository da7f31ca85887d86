// Whole runs timed in-process, each in a run context of its own: the
// parameters, data and report files opened on units 3, 4 and 8 of the run,
// the console thrown away, the report written into a scratch directory.
//
//   capacity_999  300 data, NTIR = 999, IMP = 2 (every section of the report)
//   normal        30 data, the bundled parameters
//
// Counters: time per run, and misfit evaluations (SOMME calls) per second,
// from the run's count of them.
// QUENOR_BENCH_REPORTS=DIR keeps each case's report there for comparison.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "layout/io.hpp"
#include "run/driver.hpp"
#include "shared/run_context.hpp"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

// A scratch directory holding one example's files, its run-control line
// replaced when asked.
struct Case {
  fs::path dir;

  Case(const std::string& name, const std::string& runControl) {
    std::string pattern = (fs::temp_directory_path() / "quenor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    dir = pattern;
    const fs::path examples = fs::path(QUENOR_SOURCE_DIR) / "examples";
    std::string parameters = slurp(examples / (name + ".par"));
    if (!runControl.empty()) {
      // The run control is the second record of the parameters file.
      std::istringstream in(parameters);
      std::ostringstream out;
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) out << (n == 2 ? runControl : line) << '\n';
      parameters = out.str();
    }
    spill(dir / "run.par", parameters);
    spill(dir / "run.dat", slurp(examples / (name + ".dat")));
  }
  ~Case() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // One whole run in a fresh context; returns its misfit evaluations.
  std::uint64_t run() const {
    RunContext run;
    const bool opened = run.io.open(3, (dir / "run.par").string(), layout::Status::Old) &&
                        run.io.open(4, (dir / "run.dat").string(), layout::Status::Old) &&
                        run.io.open(8, (dir / "report.txt").string(), layout::Status::Unknown);
    std::FILE* console = std::fopen("/dev/null", "w");
    if (!opened || console == nullptr) throw std::runtime_error("cannot open the run's files");
    run.io.bind(layout::STDOUT_UNIT, console, "", false, true);
    analyseOpenFiles(run);
    run.io.closeAll();
    return run.misfitCalls;
  }
};

void wholeRun(benchmark::State& state, const std::string& name, const std::string& runControl) {
  Case c(name, runControl);
  const std::uint64_t perRun = c.run();
  const std::string firstReport = slurp(c.dir / "report.txt");
  std::uint64_t total = 0;
  for (auto _ : state) total += c.run();
  const double calls = static_cast<double>(total);
  // A run starts from a clean state: the last report is the first one, and
  // every run evaluates the misfit as often as the first.
  if (slurp(c.dir / "report.txt") != firstReport) state.SkipWithError("reports differ between runs");
  if (total != perRun * static_cast<std::uint64_t>(state.iterations())) {
    state.SkipWithError("misfit evaluations differ between runs");
  }
  if (const char* keep = std::getenv("QUENOR_BENCH_REPORTS")) {
    spill(fs::path(keep) / (name + ".rep"), firstReport);
  }
  state.counters["misfits"] =
      benchmark::Counter(calls / static_cast<double>(state.iterations()));
  state.counters["misfits/s"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
}

}  // namespace

// INDX 1, POURC 90, NTIR 999, ISEED 0, IMP 2.
BENCHMARK_CAPTURE(wholeRun, capacity_999, std::string("capacity"), std::string("1 90 999 0 2"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, normal, std::string("normal"), std::string())
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

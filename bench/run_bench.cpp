// Whole runs timed in-process, each in a run context of its own: the
// parameters, data and report files opened on units 3, 4 and 8 of the run,
// the console thrown away, the report written into a scratch directory.
//
//   capacity_999           300 data, NTIR = 999, IMP = 2 (every section of the report)
//   capacity_resample_999  bench/capacity_resample.dat: 300 data drawn with
//                          replacement from capacity.dat (many equal
//                          deviations), NTIR = 999, IMP = 0
//   normal                 30 data, the bundled parameters
//   normal_resamples_100   100 resamples of normal.dat (30 data drawn with
//                          replacement, fixed seed), one run each, as a batch
//
// Counters: time per run (per batch), misfit evaluations (SOMME calls) per
// second, and runs per second for the batch. QUENOR_BENCH_REPORTS=DIR keeps
// each case's report there for comparison (the batch: every resample's).
// bench/callgrind.sh counts the instructions of the first three cases.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout/io.hpp"
#include "run/driver.hpp"
#include "context/run_context.hpp"

using namespace run;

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

std::string example(const std::string& file) {
  return slurp(fs::path(QUENOR_SOURCE_DIR) / "examples" / file);
}

// The parameters text with its run-control record (the second) replaced.
std::string withRunControl(const std::string& parameters, const std::string& runControl) {
  std::istringstream in(parameters);
  std::ostringstream out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) out << (n == 2 ? runControl : line) << '\n';
  return out.str();
}

// A bootstrap resample of a data file: its records (between the title and
// the closing record) drawn with replacement, as many as there are, by a
// generator of fixed seed.
std::string resample(const std::string& data, std::uint32_t seed) {
  std::istringstream in(data);
  std::string title, line;
  std::getline(in, title);
  std::vector<std::string> records;
  while (std::getline(in, line)) records.push_back(line);
  while (!records.empty() && records.back().empty()) records.pop_back();
  if (records.empty()) throw std::runtime_error("no data to resample");
  const std::string closing = records.back();
  records.pop_back();
  std::mt19937 gen(seed);
  std::string out = title + "\n";
  for (std::size_t k = 0; k < records.size(); ++k) out += records[gen() % records.size()] + "\n";
  return out + closing + "\n";
}

// A scratch directory holding a parameters file and a data file.
struct Case {
  fs::path dir;

  Case(const std::string& parameters, const std::string& data) {
    std::string pattern = (fs::temp_directory_path() / "quenor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    dir = pattern;
    spill(dir / "run.par", parameters);
    spill(dir / "run.dat", data);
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

void wholeRun(benchmark::State& state, const std::string& name, const std::string& parameters,
              const std::string& data) {
  Case c(parameters, data);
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

void capacity999(benchmark::State& state) {
  wholeRun(state, "capacity_999", withRunControl(example("capacity.par"), "1 90 999 0 2"),
           example("capacity.dat"));
}

void capacityResample999(benchmark::State& state) {
  wholeRun(state, "capacity_resample_999", "1 0\n1 90 999 0 0\n",
           slurp(fs::path(QUENOR_SOURCE_DIR) / "bench" / "capacity_resample.dat"));
}

void normal(benchmark::State& state) {
  wholeRun(state, "normal", example("normal.par"), example("normal.dat"));
}

// 100 resamples of the normal example (seeds 1 to 100), each run once per
// batch with the bundled parameters.
void normalResamples100(benchmark::State& state) {
  constexpr int RUNS = 100;
  const std::string parameters = example("normal.par");
  const std::string data = example("normal.dat");
  std::vector<std::unique_ptr<Case>> cases;
  for (int k = 1; k <= RUNS; ++k) {
    cases.push_back(std::make_unique<Case>(parameters, resample(data, static_cast<std::uint32_t>(k))));
  }
  std::uint64_t total = 0;
  for (auto _ : state) {
    for (auto& c : cases) total += c->run();
  }
  const double calls = static_cast<double>(total);
  if (const char* keep = std::getenv("QUENOR_BENCH_REPORTS")) {
    for (int k = 1; k <= RUNS; ++k) {
      spill(fs::path(keep) / ("normal_resample_" + std::to_string(k) + ".rep"),
            slurp(cases[static_cast<std::size_t>(k - 1)]->dir / "report.txt"));
    }
  }
  state.counters["runs/s"] = benchmark::Counter(
      static_cast<double>(RUNS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["misfits/s"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(capacity999)->Name("capacity_999")->Unit(benchmark::kMillisecond);
BENCHMARK(capacityResample999)->Name("capacity_resample_999")->Unit(benchmark::kMillisecond);
BENCHMARK(normal)->Name("normal")->Unit(benchmark::kMillisecond);
BENCHMARK(normalResamples100)->Name("normal_resamples_100")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

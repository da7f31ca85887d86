// The verification search and the bootstrap timed on whole site runs
// (runSite, in-process, on every core), wall-clock time:
//
//   verify/normal, verify/capacity   the run with its verification search
//   bootstrap1000/normal             1000 resamples of examples/normal (target: under 10 s)
//   bootstrap1000/capacity           1000 resamples of examples/capacity (target: under 120 s)
//
// Counter: resamples per second. The report goes to a scratch file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "run/site_run.hpp"

using namespace run;

namespace {

namespace fs = std::filesystem;

void siteRun(benchmark::State& state, const std::string& name, std::int32_t resamples) {
  std::string pattern = (fs::temp_directory_path() / "quenor-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
  const fs::path examples = fs::path(QUENOR_SOURCE_DIR) / "examples";
  SiteFiles files;
  files.parameters = (examples / (name + ".par")).string();
  files.data = (examples / (name + ".dat")).string();
  files.report = (fs::path(pattern) / "report.txt").string();
  SiteOptions options;
  options.trust.bootstrap = resamples;
  options.trust.seed = 1;
  for (auto _ : state) {
    const SiteOutcome out = runSite(files, options);
    if (out.result.exitStatus != 0 || !out.result.recommended) state.SkipWithError(out.result.error.c_str());
  }
  if (resamples > 0) {
    state.counters["resamples/s"] = benchmark::Counter(
        static_cast<double>(resamples) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

}  // namespace

BENCHMARK_CAPTURE(siteRun, verify/normal, std::string("normal"), 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(siteRun, verify/capacity, std::string("capacity"), 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(siteRun, bootstrap1000/normal, std::string("normal"), 1000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(siteRun, bootstrap1000/capacity, std::string("capacity"), 1000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();

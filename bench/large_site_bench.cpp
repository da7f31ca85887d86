// Large sites: `quenor run TABLE` on tables of 1,000 and 10,000 faults drawn
// from one tensor (3 degrees of noise), in-process through run::runSite with
// the default parameters, the trust assessment on one thread (no text
// report: the four-stage search holds 300 data). Counters: faults per
// second, and the peak resident memory after the run (kB), to show it linear
// in the faults. Goal: 10,000 faults in under 5 s on one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "fault_generator.hpp"
#include "run/default_parameters.hpp"
#include "run/site_run.hpp"

namespace {

void largeSite(benchmark::State& state) {
  faultgen::Options o;
  o.count = static_cast<int>(state.range(0));
  o.seed = 27;
  o.noiseDeg = 3;
  const faultgen::Tensor t{{20, 15}, {200, 75}, 0.6};
  auto table = std::make_shared<run::InputBytes>();
  table->text = faultgen::fieldTable(faultgen::generate(t, o), faultgen::TableForm::Rake);
  run::SiteFiles files;
  files.parameters = "(default parameters)";
  files.parametersText = run::parametersText(run::RunControl{});
  files.data = "site.csv";
  files.dataText = table;
  run::SiteOptions options;
  options.trust.threads = 1;
  for (auto _ : state) {
    const run::SiteOutcome out = run::runSite(files, options);
    if (!out.result.completed()) state.SkipWithError(out.result.error.c_str());
    benchmark::DoNotOptimize(out.result.findings);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["faults/s"] = benchmark::Counter(static_cast<double>(o.count) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["peak_kB"] = static_cast<double>(u.ru_maxrss);
}

}  // namespace

BENCHMARK(largeSite)->Name("large_site")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

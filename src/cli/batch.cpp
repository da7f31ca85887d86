#include "cli/batch.hpp"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/folder_lock.hpp"
#include "cli/output_paths.hpp"
#include "cli/outputs.hpp"
#include "cli/progress.hpp"
#include "graphics/html_page.hpp"
#include "analysis/regime.hpp"
#include "layout/atomic_file.hpp"
#include "output/json_report.hpp"
#include "output/summary_csv.hpp"
#include "run/data_input.hpp"
#include "run/site_run.hpp"
#include "verify/trust.hpp"

using namespace run;

namespace cli {

bool siteStems(const std::vector<std::string>& data, std::vector<std::string>& stems,
               std::string& error) {
  std::map<std::string, std::string> seen;
  stems.clear();
  for (const std::string& d : data) {
    const std::string stem = std::filesystem::path(d).stem().string();
    const auto [it, added] = seen.emplace(stem, d);
    if (!added) {
      error = "data files " + it->second + " and " + d + " would both write " + stem +
              ".txt: give them different names";
      return false;
    }
    stems.push_back(stem);
  }
  return true;
}

ThreadBudget threadBudget(unsigned cores, unsigned jobs, std::size_t siteCount) {
  if (cores == 0) cores = 1;
  ThreadBudget b;
  b.sites = jobs != 0 ? jobs : cores;
  if (b.sites > siteCount) b.sites = static_cast<unsigned>(siteCount);
  if (b.sites == 0) b.sites = 1;
  b.bootstrapPerSite = cores > b.sites ? cores / b.sites : 1;
  return b;
}

int runBatch(const BatchRequest& request) {
  std::vector<std::string> stems;
  std::string error;
  if (!siteStems(request.data, stems, error)) {
    tell("quenor: %s\n", error.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(request.outDir, ec);
  if (ec || !std::filesystem::is_directory(request.outDir)) {
    tell("quenor: cannot use the output folder %s: %s\n", request.outDir.c_str(),
                 ec ? ec.message().c_str() : "Not a directory");
    return 1;
  }
  const std::filesystem::path dir(request.outDir);
  const std::size_t n = request.data.size();

  // Every file of the batch checked against the inputs and each other
  // before any site runs.
  std::vector<cli::NamedPath> inputs = {{request.parametersText.empty() ? request.parameters : std::string(),
                                         "the parameters file"}};
  for (const std::string& d : request.data) inputs.push_back({d, "the data file"});
  std::vector<cli::NamedPath> outputs;
  for (const std::string& stem : stems) {
    outputs.push_back({(dir / (stem + ".txt")).string(), "the report of site " + stem});
    if (request.json) outputs.push_back({(dir / (stem + ".json")).string(), "the JSON of site " + stem});
    if (request.html) outputs.push_back({(dir / (stem + ".html")).string(), "the page of site " + stem});
  }
  outputs.push_back({(dir / "summary.csv").string(), "the batch summary"});
  if (request.html) outputs.push_back({(dir / "index.html").string(), "the batch index"});
  const cli::PathProblem problem = cli::checkOutputPaths(inputs, outputs);
  if (problem.status != 0) {
    tell("%s\n", problem.message.c_str());
    return problem.status;
  }

  const cli::FolderLock lock(request.outDir, error);
  if (!lock.held()) {
    tell("quenor: %s\n", error.c_str());
    return 1;
  }
  std::vector<SiteOutcome> outcomes(n);
  std::vector<std::string> jsonErrors(n);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  ProgressBar bar("sites");

  // summary.csv and index.html describe exactly the sites of this batch from
  // its start: rewritten whole as each site ends, the sites not ended marked
  // pending, so that an interruption leaves them true to what was finished.
  std::mutex finishing;
  std::vector<bool> finished(n, false);
  RunResult pending;
  pending.exitStatus = 1;
  pending.error = "not finished: the batch is running, or was interrupted before this site ended";
  const auto writeIndexes = [&](std::string& why) {
    std::string summary = output::summaryCsvHeader();
    for (std::size_t i = 0; i < n; ++i) {
      summary += finished[i] ? output::summaryCsvRow(outcomes[i].result, request.data[i])
                             : output::summaryCsvPendingRow(request.data[i]);
    }
    const std::string summaryPath = (dir / "summary.csv").string();
    if (!writeWhole(summaryPath, summary, why)) {
      why = summaryPath + ": " + why;
      return false;
    }
    if (!request.html) return true;
    std::vector<graphics::SiteRow> rows;
    for (std::size_t i = 0; i < n; ++i) {
      const RunResult& r = finished[i] ? outcomes[i].result : pending;
      const graphics::PageExtras extras = pageExtras(r);
      rows.push_back(graphics::SiteRow{stems[i], stems[i] + ".html", finished[i] ? &r : &pending, extras.regime,
                                       extras.shmax});
    }
    const std::string indexPath = (dir / "index.html").string();
    if (!writeWhole(indexPath, graphics::batchIndexPage(rows, todaysDate()), why)) {
      why = indexPath + ": " + why;
      return false;
    }
    return true;
  };
  {
    std::string why;
    if (!writeIndexes(why)) {
      tell("quenor: cannot write %s\n", why.c_str());
      return 1;
    }
  }

  const ThreadBudget budget = threadBudget(std::thread::hardware_concurrency(), request.jobs, n);
  const auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) {
      SiteFiles files;
      files.parameters = request.parameters;
      files.parametersText = request.parametersText;
      files.data = request.data[i];
      files.report = (dir / (stems[i] + ".txt")).string();
      SiteOptions options;
      options.strict = request.strict;
      options.table = request.table;
      options.trust.bootstrap = request.bootstrap;
      options.trust.seed = request.seed;
      options.trust.threads = budget.bootstrapPerSite;
      outcomes[i] = runSite(files, options);
      if (request.json) {
        std::string why;
        const std::string path = (dir / (stems[i] + ".json")).string();
        const output::JsonExtras extras{QUENOR_VERSION};
        if (!writeOutput(path, output::runJson(outcomes[i].result, extras), outcomes[i].result.exitStatus != 0,
                         why)) {
          jsonErrors[i] = "quenor: cannot write " + path + ": " + why;
        }
      }
      if (request.html) {
        std::string why;
        const std::string path = (dir / (stems[i] + ".html")).string();
        if (!writePictures(outcomes[i].result, path, "", why)) {
          jsonErrors[i] += (jsonErrors[i].empty() ? "" : "\n") + std::string("quenor: cannot write ") + why;
        }
      }
      {
        const std::lock_guard<std::mutex> hold(finishing);
        finished[i] = true;
        std::string why;
        if (!writeIndexes(why)) jsonErrors[i] += std::string(jsonErrors[i].empty() ? "" : "\n") + "quenor: cannot write " + why;
      }
      bar.update(static_cast<std::int64_t>(++done), static_cast<std::int64_t>(n));
    }
  };
  std::vector<std::thread> threads;
  // A thread the system cannot give leaves its sites to the others.
  try {
    for (unsigned t = 1; t < budget.sites; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& t : threads) t.join();
  bar.finish();

  // Messages in the order of the data files, whatever thread ran them.
  int status = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const RunResult& r = outcomes[i].result;
    for (const RunWarning& w : r.warnings) tell("%s\n", warningLine(w).c_str());
    if (r.exitStatus != 0) {
      status = 1;
      tell("%s\n", r.error.c_str());
    } else if (!request.quiet) {
      tell("quenor: %s\n", summaryLine(r).c_str());
      if (r.bootstrap) tell("quenor: %s: %s\n", request.data[i].c_str(),
                                    verify::bootstrapSummaryLine(*r.bootstrap).c_str());
    }
    if (!jsonErrors[i].empty()) {
      status = 1;
      tell("%s\n", jsonErrors[i].c_str());
    }
  }
  return status;
}

}  // namespace cli

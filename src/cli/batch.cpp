/*
 * Runs a batch of sites under one set of parameters. runBatch reads each data file once and splits
 * any table of stations into one site per station through batchSites. It then checks every output
 * path against the inputs and against each other, takes the output folder's lock, and hands the
 * sites to threads that claim indices from a shared atomic counter. Each site that ends rewrites
 * summary.csv, the optional WSM CSV and index.html whole under one mutex, so these files always
 * list every site of the batch, with unended ones marked pending. threadBudget shares the cores
 * between parallel sites and each site's bootstrap, and messages are printed only after all
 * threads join, in site order.
 */
#include "cli/batch.hpp"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "cli/folder_lock.hpp"
#include "cli/output_paths.hpp"
#include "cli/outputs.hpp"
#include "cli/phase_reports.hpp"
#include "cli/progress.hpp"
#include "graphics/html_page.hpp"
#include "analysis/regime.hpp"
#include "layout/atomic_file.hpp"
#include "layout/message_text.hpp"
#include "data/field_conversion.hpp"
#include "output/json_report.hpp"
#include "output/summary_csv.hpp"
#include "output/wsm_csv.hpp"
#include "run/data_input.hpp"
#include "run/focal_input.hpp"
#include "run/phase_run.hpp"
#include "run/site_run.hpp"
#include "verify/trust.hpp"

using namespace run;

namespace cli {

// The name is built byte by byte, so multibyte UTF-8 characters pass through unchanged. For
// example "..a/b" becomes "_.a_b": only the first dot is leading, because out is still empty only
// then.
std::string safeFileName(std::string_view name) {
  constexpr std::size_t MOST = 120;
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unfit = c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
    out += unfit || (out.empty() && ch == '.') ? '_' : ch;
  }
  // Before cutting, the cut point steps back over UTF-8 continuation bytes (10xxxxxx) until
  // out[cut] starts a character, which resize then drops whole. For example, a two-byte character
  // at bytes 119 and 120 gives cut 119, so 119 bytes are kept.
  if (out.size() > MOST) {
    std::size_t cut = MOST;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  // Covers an empty input, and also a cut that reached 0, which happens only when every byte up to
  // 120 is a continuation byte.
  return out.empty() ? "_" : out;
}

// seen maps each file name to a description of what writes it, so the first duplicate stops the
// scan with a message naming both writers. sites is cleared first, and on failure it still holds
// the sites added before the clash.
bool batchSites(const std::vector<std::string>& data, const std::vector<std::vector<std::string>>& stations,
                std::vector<BatchSite>& sites, std::string& error) {
  std::map<std::string, std::string> seen;  // file name -> what writes it, for messages
  sites.clear();
  for (std::size_t f = 0; f < data.size(); ++f) {
    // add takes its arguments by value so they can be moved into the BatchSite. It captures f by
    // reference, so each call records the index of the file being scanned.
    const auto add = [&](std::string name, std::string station, std::string what) {
      const auto [it, added] = seen.emplace(name, what);
      if (!added) {
        error = layout::messageText(it->second + " and " + what + " would both write " + name +
                                    ".txt: give them different names");
        return false;
      }
      sites.push_back(BatchSite{std::move(name), f, std::move(station)});
      return true;
    };
    // A file gets per-station sites only when stations has a non-empty entry for it. Any other
    // file becomes one site with an empty station, named after its stem; for example data/a.b.csv
    // gives a.b.
    if (f < stations.size() && !stations[f].empty()) {
      for (const std::string& st : stations[f])
        if (!add(safeFileName(st), st, "station '" + st + "' of " + data[f])) return false;
    } else if (!add(std::filesystem::path(data[f]).stem().string(), "", "data file " + data[f])) {
      return false;
    }
  }
  return true;
}

// Worked example: 8 cores, jobs 0 and 3 sites give sites = min(8, 3) = 3 and bootstrapPerSite = 8
// / 3 = 2, six threads in all. cores 0, which hardware_concurrency returns when it cannot tell, is
// taken as 1, and a siteCount of 0 still yields one site thread.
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
  // Each data file read once, here: a table of stations is one site per
  // station, every site of it running on the same bytes.
  std::vector<std::shared_ptr<const InputBytes>> bytes;
  std::vector<std::vector<std::string>> stations;
  for (const std::string& d : request.data) {
    std::shared_ptr<const InputBytes> in;
    // Memory that runs out ends that file's sites, not the batch.
    try {
      in = std::make_shared<const InputBytes>(readInputFile(d));
    } catch (const std::bad_alloc&) {
      in = std::make_shared<const InputBytes>(InputBytes{{}, "cannot read " + d + ": out of memory"});
    }
    const std::string_view text = in->text;
    // Only the first 4096 bytes decide whether the file is a field table. A file that failed to
    // read gets no stations, so it becomes a single site whose run reports the read error.
    const bool table = in->error.empty() && data::looksLikeFieldTable(d, text.substr(0, 4096), request.table);
    stations.push_back(table ? data::tableStations(text, request.table).names : std::vector<std::string>{});
    bytes.push_back(std::move(in));
  }
  std::vector<BatchSite> sites;
  std::string error;
  // Two sites writing one name is a usage error (status 2), caught before the output folder is
  // even made.
  if (!batchSites(request.data, stations, sites, error)) {
    tell("quenor: %s\n", error.c_str());
    return 2;
  }
  std::vector<std::string> stems;
  for (const BatchSite& site : sites) stems.push_back(site.name);
  std::error_code ec;
  std::filesystem::create_directories(request.outDir, ec);
  // The is_directory check also catches a path that exists as a file, when no error code was set.
  if (ec || !std::filesystem::is_directory(request.outDir)) {
    tell("quenor: cannot use the output folder %s: %s\n", request.outDir.c_str(),
                 ec ? ec.message().c_str() : "Not a directory");
    return 1;
  }
  const std::filesystem::path dir(request.outDir);
  const std::size_t n = sites.size();

  // Every file of the batch checked against the inputs and each other
  // before any site runs.
  std::vector<cli::NamedPath> inputs = {{request.parametersText.empty() ? request.parameters : std::string(),
                                         "the parameters file"}};
  // The parameters entry above has an empty path when the parameters are text made from defaults,
  // so there is then no parameters file for the outputs to clash with.
  for (const std::string& d : request.data) inputs.push_back({d, "the data file"});
  std::vector<cli::NamedPath> outputs;
  for (const std::string& stem : stems) {
    outputs.push_back({(dir / (stem + ".txt")).string(), "the report of site " + stem});
    if (request.reportPhases) {
      for (NamedPath& p : phaseReportOutputs((dir / (stem + ".txt")).string(), "site " + stem))
        outputs.push_back(std::move(p));
    }
    if (request.json) outputs.push_back({(dir / (stem + ".json")).string(), "the JSON of site " + stem});
    if (request.html) outputs.push_back({(dir / (stem + ".html")).string(), "the page of site " + stem});
  }
  // The batch-wide files are listed too, so a site stem of index with --html is caught here as
  // writing the batch index's own file.
  outputs.push_back({(dir / "summary.csv").string(), "the batch summary"});
  if (request.html) outputs.push_back({(dir / "index.html").string(), "the batch index"});
  if (!request.wsm.empty()) outputs.push_back({request.wsm, "--wsm"});
  const cli::PathProblem problem = cli::checkOutputPaths(inputs, outputs);
  if (problem.status != 0) {
    tell("%s\n", problem.message.c_str());
    return problem.status;
  }

  // Nothing is written to the folder until this lock is held; it stays held until runBatch
  // returns.
  const cli::FolderLock lock(request.outDir, error);
  if (!lock.held()) {
    tell("quenor: %s\n", error.c_str());
    return 1;
  }
  // outcomes and jsonErrors have one slot per site, and each slot is written only by the thread
  // that claimed that index. jsonErrors collects every per-site output failure, not only JSON
  // ones.
  std::vector<SiteOutcome> outcomes(n);
  std::vector<std::string> jsonErrors(n);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  ProgressBar bar("sites");

  // summary.csv and index.html describe exactly the sites of this batch from
  // its start: rewritten whole as each site ends, the sites not ended marked
  // pending, so that an interruption leaves them true to what was finished.
  std::mutex finishing;
  // finished is read and written only while holding finishing, so vector<bool>'s shared bits are
  // never touched concurrently. pageKept is written outside the lock by each site's own thread, so
  // it uses char to keep neighbouring slots as separate objects.
  std::vector<bool> finished(n, false);
  std::vector<char> pageKept(n, 0);  // a failed site's page written as NAME.html.failed
  // pending is the result shown in index.html for every site that has not yet ended, with status 1
  // and its explanation.
  RunResult pending;
  pending.exitStatus = 1;
  pending.error = "not finished: the batch is running, or was interrupted before this site ended";
  // writeIndexes rebuilds each file from finished and outcomes and writes it whole. It returns
  // false at the first file that cannot be written, with why prefixed by that path, leaving later
  // files as they were. Once threads are running, callers must hold finishing.
  const auto writeIndexes = [&](std::string& why) {
    std::string summary = output::summaryCsvHeader();
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& file = request.data[sites[i].file];
      summary += finished[i] ? output::summaryCsvRow(outcomes[i].result, file)
                             : output::summaryCsvPendingRow(file, sites[i].station);
    }
    const std::string summaryPath = (dir / "summary.csv").string();
    if (!writeWhole(summaryPath, summary, why)) {
      why = summaryPath + ": " + why;
      return false;
    }
    if (!request.wsm.empty()) {
      std::string wsm = output::wsmCsvHeader();
      for (std::size_t i = 0; i < n; ++i) {
        // Only finished sites for which wsmRecord yields a record get a row in the WSM file;
        // pending sites are left out rather than marked.
        const auto record = finished[i] ? output::wsmRecord(outcomes[i].result, stems[i]) : std::nullopt;
        if (record) wsm += output::wsmCsvRow(*record);
      }
      if (!writeWhole(request.wsm, wsm, why)) {
        why = request.wsm + ": " + why;
        return false;
      }
    }
    if (!request.html) return true;
    std::vector<graphics::SiteRow> rows;
    for (std::size_t i = 0; i < n; ++i) {
      const RunResult& r = finished[i] ? outcomes[i].result : pending;
      const graphics::PageExtras extras = pageExtras(r);
      graphics::SiteRow row{stems[i], stems[i] + ".html", finished[i] ? &r : &pending, extras.regime,
                            extras.shmax, {}};
      // A failed site links what its run kept, not a page of an earlier run.
      if (finished[i] && !r.completed()) {
        row.href.clear();
        // failedReport holds a full path; only its file name is linked, since index.html sits in
        // the same folder.
        if (!outcomes[i].failedReport.empty())
          row.failedFiles.push_back(std::filesystem::path(outcomes[i].failedReport).filename().string());
        if (pageKept[i]) row.failedFiles.push_back(stems[i] + ".html.failed");
      }
      rows.push_back(std::move(row));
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
    // The first write, before any site runs, lists every site as pending; if it fails, the batch
    // ends with status 1 before any thread starts.
    if (!writeIndexes(why)) {
      tell("quenor: cannot write %s\n", why.c_str());
      return 1;
    }
  }

  const ThreadBudget budget = threadBudget(std::thread::hardware_concurrency(), request.jobs, n);
  const auto work = [&] {
    // Each thread, the calling one included, claims an index with next++ until it passes n, so
    // every site runs exactly once whatever the number of threads.
    for (std::size_t i = next++; i < n; i = next++) {
      // Memory that runs out ends this site, not the batch: the files it
      // was writing are kept as NAME.failed as they unwind.
      try {
        SiteFiles files;
        files.parameters = request.parameters;
        files.parametersText = request.parametersText;
        files.data = request.data[sites[i].file];
        // All sites of one data file share the same InputBytes through the shared_ptr, so a table
        // of stations is read into memory once.
        files.dataText = bytes[sites[i].file];
        files.station = sites[i].station;
        files.report = (dir / (stems[i] + ".txt")).string();
        files.reportOptional = true;  // a large site writes no text report
        SiteOptions options;
        options.strict = request.strict;
        options.table = request.table;
        options.trust.bootstrap = request.bootstrap;
        options.trust.seed = request.seed;
        options.trust.friction = request.friction;
        options.trust.threads = budget.bootstrapPerSite;
        options.phases = phaseOptions(request.phases);
        options.bedding = request.bedding;
        std::optional<FocalInput> focal;
        if (request.focal) {
          // focalInput is given the file's own bytes, and only afterwards does dataText switch to
          // the table it built, which the site then reads.
          focal = focalInput(files.data, files.dataText, request.table, files.station, request.friction);
          files.dataText = focal->table;
        }
        // On focal errors runSite is skipped: the outcome is built by hand with status 1 and the
        // errors joined by newlines, so two errors give "e1\ne2".
        if (focal && !focal->errors.empty()) {
          outcomes[i] = SiteOutcome{};
          outcomes[i].result.inputs.dataFile = files.data;
          outcomes[i].result.inputs.station = files.station;
          outcomes[i].result.exitStatus = 1;
          for (const std::string& e : focal->errors)
            outcomes[i].result.error += (outcomes[i].result.error.empty() ? "" : "\n") + e;
        } else {
          outcomes[i] = runSite(files, options);
        }
        if (focal) {
          // The focal warnings are put ahead of the run's own warnings.
          markNodalPlanes(outcomes[i].result, *focal);
          std::vector<RunWarning>& w = outcomes[i].result.warnings;
          w.insert(w.begin(), focal->warnings.begin(), focal->warnings.end());
        }
        if (request.reportPhases) {
          // Phase-report and output failures are collected in jsonErrors[i], one per line. They
          // leave the site's result unchanged but turn the batch status to 1 at the end.
          for (const std::string& e : writePhaseReports(outcomes[i], files.report))
            jsonErrors[i] += (jsonErrors[i].empty() ? "" : "\n") + e;
        }
        if (request.json) {
          std::string why;
          const std::string path = (dir / (stems[i] + ".json")).string();
          const output::JsonExtras extras{QUENOR_VERSION};
          // The JSON is written for failed sites too, with whether the site failed passed to
          // writeOutput.
          if (!writeOutput(path, output::runJson(outcomes[i].result, extras), outcomes[i].result.exitStatus != 0,
                           why)) {
            jsonErrors[i] = "quenor: cannot write " + path + ": " + why;
          }
        }
        if (request.html) {
          std::string why;
          const std::string path = (dir / (stems[i] + ".html")).string();
          if (!writePictures(outcomes[i].result, path, "", why, PictureChoices{request.friction})) {
            jsonErrors[i] += (jsonErrors[i].empty() ? "" : "\n") + std::string("quenor: cannot write ") + why;
          } else {
            // A page written for a site that did not complete makes index.html link
            // NAME.html.failed for it.
            pageKept[i] = !outcomes[i].result.completed();
          }
        }
      } catch (const std::bad_alloc&) {
        // A bad_alloc anywhere in the site's work replaces its outcome with a bare failed result,
        // dropping anything partial; the site still counts as ended below.
        outcomes[i] = SiteOutcome{};
        outcomes[i].result.inputs.dataFile = request.data[sites[i].file];
        outcomes[i].result.inputs.station = sites[i].station;
        outcomes[i].result.exitStatus = 1;
        outcomes[i].result.error = "quenor: " + request.data[sites[i].file] + ": out of memory";
      }
      {
        // Under the lock the site is marked finished and every index file is rewritten, so
        // concurrent sites never interleave these writes. A failure here is charged to this site's
        // messages rather than stopping the batch.
        const std::lock_guard<std::mutex> hold(finishing);
        finished[i] = true;
        std::string why;
        try {
          if (!writeIndexes(why)) why = "quenor: cannot write " + why;
          else why.clear();
        } catch (const std::bad_alloc&) {
          why = "quenor: cannot write summary.csv: out of memory";
        }
        if (!why.empty()) jsonErrors[i] += std::string(jsonErrors[i].empty() ? "" : "\n") + why;
      }
      // done counts the sites as they end, in any order; the bar shows that running count out of
      // n.
      bar.update(static_cast<std::int64_t>(++done), static_cast<std::int64_t>(n));
    }
  };
  std::vector<std::thread> threads;
  // A thread the system cannot give leaves its sites to the others.
  try {
    // t starts at 1 because the calling thread runs work itself. If making a thread throws
    // system_error, the loop stops, and the threads already made share every site with this one.
    for (unsigned t = 1; t < budget.sites; ++t) {
      threads.push_back(request.startThread ? request.startThread(work) : std::thread(work));
    }
  } catch (const std::system_error&) {
  }
  // With no extra threads, this call alone runs every site in turn.
  work();
  // Every thread is joined before any outcome is read below, so every thread's writes are visible
  // here.
  for (std::thread& t : threads) t.join();
  bar.finish();

  // Messages in the order of the data files, whatever thread ran them.
  int status = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const RunResult& r = outcomes[i].result;
    // w is a copy, so the station suffix changes only the printed line. For example, a file-level
    // warning on a.csv for station S1 prints with file "a.csv, station S1".
    for (RunWarning w : r.warnings) {
      // A remark on a station as a whole names the station.
      if (w.line == 0 && !r.inputs.station.empty() && w.file == r.inputs.dataFile)
        w.file += ", station " + r.inputs.station;
      tell("%s\n", warningLine(w).c_str());
    }
    // A failed site prints its error even with --quiet; quiet drops only the summary and bootstrap
    // lines.
    if (r.exitStatus != 0) {
      status = 1;
      tell("%s\n", r.error.c_str());
    } else if (!request.quiet) {
      tell("quenor: %s\n", summaryLine(r).c_str());
      if (r.bootstrap) tell("quenor: %s: %s\n", siteOf(r).c_str(),
                                    verify::bootstrapSummaryLine(*r.bootstrap).c_str());
    }
    if (!jsonErrors[i].empty()) {
      status = 1;
      tell("%s\n", jsonErrors[i].c_str());
    }
  }
  // The status is 1 when any site failed or any of its files could not be written, and 0
  // otherwise.
  return status;
}

}  // namespace cli

#pragma once
// Many sites with one parameters file, in parallel threads of one process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/back_tilt.hpp"
#include "data/csv_table.hpp"

namespace cli {

struct BatchRequest {
  std::string parameters;      // the parameters file, or the name of the text below
  std::string parametersText;  // without a parameters file: the parameters read

  std::vector<std::string> data;
  std::string outDir;
  bool json = false;
  bool html = false;
  std::string wsm;  // --wsm FILE: each site with an answer in the World Stress Map's fields
  bool strict = false;
  bool quiet = false;
  unsigned jobs = 0;  // 0: one per core
  std::int32_t bootstrap = 0;  // resamples of each site's kept data
  std::uint64_t seed = 1;
  double friction = 0.6;  // --friction: of the data's instability and the Mohr diagram's line
  data::CsvLayout table;  // --sep, --decimal: 0 where found from each table
  std::optional<int> phases;  // --phases: 0 auto, else the number of phases
  bool focal = false;  // --focal: the data are tables of focal mechanisms
  bool reportPhases = false;  // --report-phases: STEM.phaseN.txt for each phase of each site
  std::optional<data::Bedding> bedding;  // --bedding, --overturned: every site back-tilted by it
  // Starts one more thread of sites (null: std::thread). A thread the system
  // cannot give (std::system_error) leaves its sites to the others.
  std::function<std::thread(std::function<void()>)> startThread;
};

// A station's name made a file name: each byte a file name cannot hold, or
// that would make it a path, hidden or unreadable in a listing (control
// characters, / \ : * ? " < > |), and a leading dot, written '_'; cut to 120
// bytes on a character's boundary; "_" for an empty name.
std::string safeFileName(std::string_view name);

// One site of a batch: a data file, or one station of a table of stations.
struct BatchSite {
  std::string name;     // the name of its files in --out
  std::size_t file = 0;  // its data file, by rank among the batch's
  std::string station;  // its station ("": the whole file)
};

// The sites of the data files: each file one site named after its stem (its
// name without folders and last extension); a table of stations (STATIONS,
// by file) one site per station, named after it (safeFileName), in the
// order of its rows. Two sites of one name are an error, named in ERROR.
bool batchSites(const std::vector<std::string>& data, const std::vector<std::vector<std::string>>& stations,
                std::vector<BatchSite>& sites, std::string& error);

// The threads of one process: SITES sites run side by side (--jobs, or one
// per core), and each site's bootstrap takes its share of the cores the
// sites leave, at least one. The total, sites x bootstrap threads, never
// exceeds the cores, or the sites when they are more.
struct ThreadBudget {
  unsigned sites = 1;
  unsigned bootstrapPerSite = 1;
};
ThreadBudget threadBudget(unsigned cores, unsigned jobs, std::size_t siteCount);

// Runs every site; writes DIR/STEM.txt (and .json), DIR/summary.csv. Returns
// the exit status: 0 when every site ran whole, 1 when any failed.
int runBatch(const BatchRequest& request);

}  // namespace cli

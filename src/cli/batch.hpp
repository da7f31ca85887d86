#pragma once
// Many sites with one parameters file, in parallel threads of one process.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/csv_table.hpp"

namespace cli {

struct BatchRequest {
  std::string parameters;      // the parameters file, or the name of the text below
  std::string parametersText;  // without a parameters file: the parameters read

  std::vector<std::string> data;
  std::string outDir;
  bool json = false;
  bool html = false;
  bool strict = false;
  bool quiet = false;
  unsigned jobs = 0;  // 0: one per core
  std::int32_t bootstrap = 0;  // resamples of each site's kept data
  std::uint64_t seed = 1;
  data::CsvLayout table;  // --sep, --decimal: 0 where found from each table
};

// The output name of each data file: its stem (the name without folders and
// last extension). Two data files with the same stem are an error, named in
// error.
bool siteStems(const std::vector<std::string>& data, std::vector<std::string>& stems,
               std::string& error);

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

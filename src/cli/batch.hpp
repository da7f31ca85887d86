#pragma once
// Many sites with one parameters file, in parallel threads of one process.
#include <cstdint>
#include <string>
#include <vector>

struct BatchRequest {
  std::string parameters;
  std::vector<std::string> data;
  std::string outDir;
  bool json = false;
  bool html = false;
  bool strict = false;
  bool quiet = false;
  unsigned jobs = 0;  // 0: one per core
  std::int32_t bootstrap = 0;  // resamples of each site's kept data
  std::uint64_t seed = 1;
};

// The output name of each data file: its stem (the name without folders and
// last extension). Two data files with the same stem are an error, named in
// error.
bool siteStems(const std::vector<std::string>& data, std::vector<std::string>& stems,
               std::string& error);

// Runs every site; writes DIR/STEM.txt (and .json), DIR/summary.csv. Returns
// the exit status: 0 when every site ran whole, 1 when any failed.
int runBatch(const BatchRequest& request);

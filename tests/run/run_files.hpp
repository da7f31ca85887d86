#pragma once
// Parameters file on unit 3 and report on unit 8 of a run, in a new folder of
// the test's own, removed after it. Each case starts from a fresh run
// (RunContext run;).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layout/io.hpp"
#include "run_end.hpp"
#include "scratch_dir.hpp"
#include "context/run_context.hpp"

class RunFiles : public ::testing::Test {
 protected:
  void openFiles(RunContext& run, const std::string& parameters) {
    std::ofstream(paramPath) << parameters;
    ASSERT_TRUE(run.io.open(3, paramPath, layout::Status::Old));
    ASSERT_TRUE(run.io.open(8, reportPath, layout::Status::Unknown));
  }
  // The report's records, line feeds removed (the unit is closed).
  std::vector<std::string> reportRecords(RunContext& run) {
    run.io.close(8);
    return records(reportPath);
  }
  // The records of the report a run that ended kept as REPORT.failed; the
  // report's own name must then not exist.
  std::vector<std::string> keptReportRecords() {
    EXPECT_FALSE(std::ifstream(reportPath).good()) << reportPath << " exists after the run ended";
    return records(reportPath + ".failed");
  }

  testrun::ScratchDir scratch{"quenor-run"};
  std::string paramPath = scratch.path("run.par"), reportPath = scratch.path("run.out");

 private:
  static std::vector<std::string> records(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

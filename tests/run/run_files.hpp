#pragma once
// Parameters file on unit 3 and report on unit 8 of a run, as temporary files
// named after the running test. Each case starts from a fresh run
// (RunContext run;).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layout/io.hpp"
#include "run_end.hpp"
#include "shared/run_context.hpp"

class RunFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = c == '/' ? '_' : c;
    paramPath = ::testing::TempDir() + "quenor_run_" + name + ".par";
    reportPath = ::testing::TempDir() + "quenor_run_" + name + ".out";
  }
  void openFiles(RunContext& run, const std::string& parameters) {
    std::ofstream(paramPath) << parameters;
    ASSERT_TRUE(run.io.open(3, paramPath, layout::Status::Old));
    ASSERT_TRUE(run.io.open(8, reportPath, layout::Status::Unknown));
  }
  // The report's records, line feeds removed (the unit is closed).
  std::vector<std::string> reportRecords(RunContext& run) {
    run.io.close(8);
    std::ifstream in(reportPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string paramPath, reportPath;
};

#pragma once
// Parameters file on unit 3 and report on unit 8, as temporary files named
// after the running test; the blocks the inputs write are reset.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/generator.hpp"
#include "layout/io.hpp"
#include "shared/blocks.hpp"

class RunFiles : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { layout::closeAll(); }

  void reset() {
    layout::closeAll();
    EEETC = EeetcBlock{};
    EEET = EeetBlock{};
    TIRAZ = TirazBlock{};
    IND = IndBlock{};
    TIR = TirBlock{};
    MODI2 = Modi2Block{};
    resetGenerator();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = c == '/' ? '_' : c;
    paramPath = ::testing::TempDir() + "quenor_run_" + name + ".par";
    reportPath = ::testing::TempDir() + "quenor_run_" + name + ".out";
  }
  void openFiles(const std::string& parameters) {
    std::ofstream(paramPath) << parameters;
    ASSERT_TRUE(layout::open(3, paramPath, layout::Status::Old));
    ASSERT_TRUE(layout::open(8, reportPath, layout::Status::Unknown));
  }
  // The report's records, line feeds removed.
  std::vector<std::string> reportRecords() {
    layout::close(8);
    std::ifstream in(reportPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string paramPath, reportPath;
};

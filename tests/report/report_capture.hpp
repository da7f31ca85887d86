#pragma once
// Runs a report section with unit 8 on a scratch file and returns its records.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "layout/io.hpp"

template <class Section>
std::vector<std::string> captureReport(Section section) {
  const std::string path = ::testing::TempDir() + "quenor_report_section.txt";
  EXPECT_TRUE(layout::open(8, path, layout::Status::Unknown));
  section();
  layout::close(8);
  std::ifstream in(path);
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);) records.push_back(line);
  return records;
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

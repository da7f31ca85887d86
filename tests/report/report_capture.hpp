#pragma once
// Runs a report section with unit 8 of the run bound to a memory stream and
// returns its records (what the section wrote before an exception is lost
// with it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "layout/io.hpp"
#include "context/run_context.hpp"

template <class Section>
std::vector<std::string> captureReport(RunContext& run, Section section) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  EXPECT_NE(stream, nullptr);
  run.io.bind(8, stream, "report", false);
  // The stream is the caller's: the unit only flushes it when closed.
  const auto release = [&] {
    run.io.close(8);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  };
  try {
    section();
  } catch (...) {
    release();
    throw;
  }
  const std::string text = release();
  std::vector<std::string> records;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    records.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

// The records joined, each with its line feed.
inline std::string joined(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += r + "\n";
  return text;
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A character laid over a plot at a 1-based column and row.
struct Cell {
  int col, row;
  char c;
};

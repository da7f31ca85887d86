#pragma once
// Drives the console units of a fresh run through temporary files: unit 5
// reads a scripted input, unit 6 writes to a file read back as a list of
// records. The run's host queries answer fixed values so that whole
// transcripts compare exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/platform.hpp"
#include "layout/io.hpp"
#include "run_end.hpp"
#include "context/run_context.hpp"

using namespace console;

using Records = std::vector<std::string>;

// Lines of the console's framed boxes.
inline const std::string STARS = " " + std::string(43, '*');
inline const std::string SLASHES = " " + std::string(43, '/');
inline const std::string STAR_BLANK = " *** " + std::string(35, ' ') + " ***";

inline bool fixedSystem(Text<5>& NAME, std::int32_t& VERSION) {
  NAME = "Linux";
  VERSION = 0x0610;
  return true;
}
inline bool fixedProcessor(Text<8>& NAME) {
  NAME = "x86_64";
  return true;
}
inline bool fixedClock(std::int64_t& HERTZ) {
  HERTZ = 2995200000;
  return true;
}
inline bool fixedTime(ClockReading& NOW) {
  NOW = {2024, 5, 2, 14, 3, 9};
  return true;
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenor-console-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    run.host = &queries;
  }
  void TearDown() override {
    run.io.closeAll();
    std::filesystem::remove_all(dir);
  }

  std::string path(const std::string& name) const { return dir + "/" + name; }

  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Console input INPUT on unit 5, console output to a file on unit 6.
  void console(const std::string& input) {
    writeFile("stdin", input);
    std::FILE* in = std::fopen(path("stdin").c_str(), "r");
    std::FILE* out = std::fopen(path("stdout").c_str(), "w");
    ASSERT_TRUE(in && out);
    run.io.bind(5, in, path("stdin"), true, true);
    run.io.bind(6, out, path("stdout"), false, true);
  }

  // The records written on unit 6 so far (the unit is closed).
  Records transcript() {
    run.io.close(6);
    return lines(readFile("stdout"));
  }

  static Records lines(const std::string& text) {
    Records r;
    std::string line;
    std::istringstream s(text);
    while (std::getline(s, line)) r.push_back(line);
    return r;
  }

  std::string dir;
  // The run's host and clock queries.
  HostQueries queries = {fixedSystem, fixedProcessor, fixedClock, fixedTime};
  RunContext run;
};

// Compares two transcripts record by record, so that a failure names the
// first record that differs.
inline void expectRecords(const Records& expected, const Records& actual) {
  for (std::size_t k = 0; k < expected.size() && k < actual.size(); ++k)
    EXPECT_EQ(expected[k], actual[k]) << "record " << k + 1;
  EXPECT_EQ(expected.size(), actual.size());
}

inline Records concat(std::initializer_list<Records> parts) {
  Records all;
  for (const Records& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

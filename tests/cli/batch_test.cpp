// The batch in the process: threads the system cannot give leave their
// sites to the others; the index links what a failed site kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "cli/batch.hpp"
#include "run/default_parameters.hpp"
#include "scratch_dir.hpp"

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every file of a folder by name, with its bytes, the folder's own name
// (which the JSON gives in the report's path) written OUT.
std::map<std::string, std::string> folder(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string text = readAll(e.path());
    for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.replace(at, dir.size(), "OUT");
    out[e.path().filename().string()] = text;
  }
  return out;
}

// A batch of the three example sites with the default parameters into OUT.
cli::BatchRequest exampleBatch(const testrun::ScratchDir& scratch, const std::string& out) {
  cli::BatchRequest request;
  request.parameters = "(default parameters)";
  request.parametersText = run::parametersText(run::RunControl{});
  for (const char* name : {"normal.dat", "strikeslip.dat", "capacity.dat"}) {
    const std::string path = scratch.path(name);
    std::filesystem::copy_file(std::string(QUENOR_SOURCE_DIR) + "/examples/" + name, path);
    request.data.push_back(path);
  }
  request.outDir = scratch.path(out);
  request.json = true;
  request.quiet = true;
  return request;
}

TEST(BatchThreads, ThreadsRefusedLeaveEverySiteToTheOthers) {
  testrun::ScratchDir scratch;
  cli::BatchRequest alone = exampleBatch(scratch, "alone");
  alone.jobs = 1;
  ASSERT_EQ(cli::runBatch(alone), 0);
  const std::map<std::string, std::string> expected = folder(alone.outDir);
  ASSERT_EQ(expected.count("capacity.json"), 1u);

  // No thread at all beside the caller's, and one thread then none.
  for (const int given : {0, 1}) {
    SCOPED_TRACE(given);
    cli::BatchRequest request = alone;
    request.outDir = scratch.path("refused" + std::to_string(given));
    request.jobs = 3;
    int started = 0, asked = 0;
    request.startThread = [&](std::function<void()> work) {
      ++asked;
      if (started == given) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      ++started;
      return std::thread(std::move(work));
    };
    EXPECT_EQ(cli::runBatch(request), 0);
    EXPECT_EQ(asked, given + 1);  // the first refusal ends the asking
    EXPECT_EQ(folder(request.outDir), expected);
  }
}

TEST(BatchIndex, FailedSiteLinksWhatItKept) {
  testrun::ScratchDir scratch;
  cli::BatchRequest request = exampleBatch(scratch, "out");
  request.html = true;
  request.jobs = 1;
  // The data end without their end record: the run stops in its report,
  // kept as REPORT.failed, and its page goes to NAME.html.failed. The name
  // is one a link must encode.
  std::string cut = readAll(request.data[0]);
  cut.erase(cut.rfind("  999"));
  const std::string broken = scratch.path("a#1.dat");
  std::ofstream(broken, std::ios::binary) << cut;
  request.data[0] = broken;
  ASSERT_EQ(cli::runBatch(request), 1);
  const std::map<std::string, std::string> files = folder(request.outDir);
  ASSERT_EQ(files.count("a#1.txt.failed"), 1u);
  ASSERT_EQ(files.count("a#1.html.failed"), 1u);
  EXPECT_EQ(files.count("a#1.html"), 0u);
  const std::string& index = files.at("index.html");
  EXPECT_NE(index.find("<a href=\"./a%231.txt.failed\">a#1.txt.failed</a>"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"./a%231.html.failed\">a#1.html.failed</a>"), std::string::npos);
  // No link to a page the failed run did not write; the sites that ran
  // keep theirs.
  EXPECT_EQ(index.find("href=\"./a%231.html\""), std::string::npos);
  EXPECT_NE(index.find("href=\"./strikeslip.html\""), std::string::npos);
}

// A station's name as a file name: nothing that makes a path, a hidden
// file or an unreadable listing; UTF-8 kept and never cut inside a
// character.
TEST(BatchSites, StationNamesMadeFileNames) {
  const struct {
    std::string station, file;
  } cases[] = {
      {"LM2", "LM2"},
      {"A/B", "A_B"},
      {"..", "_."},
      {".hidden", "_hidden"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"tab\there\x1B", "tab_here_"},
      {"", "_"},
      {"Carri\xC3\xA8re", "Carri\xC3\xA8re"},
      {std::string(119, 'x') + "\xC3\xA8", std::string(119, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::safeFileName(c.station), c.file) << c.station;
}

}  // namespace

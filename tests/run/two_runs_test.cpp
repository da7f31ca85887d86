// Runs share nothing: several whole analyses in one process, one after the
// other and in two threads at once, each write the report, byte for byte,
// that a separate process of the quenor program writes for the same files.
// The threaded case (TwoRuns.InTwoThreadsAtOnce) is the one to run under
// ThreadSanitizer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "layout/io.hpp"
#include "quenor_process.hpp"
#include "run/driver.hpp"
#include "context/run_context.hpp"

using namespace run;

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string example(const std::string& name) {
  return slurp(fs::path(QUENOR_SOURCE_DIR) / "examples" / name);
}

struct Input {
  const char* what;
  std::string parameters, data;
};

// A: drawn starting tensors (INDX 1, ISEED 7), the longer report (IMP 2);
// B: imposed axes and R (INDX 5) with a selection list; C: B's data and
// selection with drawn starting tensors (INDX 1, ISEED 3).
const Input& inputA() {
  static const Input in{"normal example", example("normal.par"), example("normal.dat")};
  return in;
}
const Input& inputB() {
  static const Input in{"strike-slip example", example("strikeslip.par"), example("strikeslip.dat")};
  return in;
}
const Input& inputC() {
  static const Input in{"strike-slip data, drawn", "0 1\n102 125 999\n1 90 100 3 1\n",
                        example("strikeslip.dat")};
  return in;
}
// The run control "/" leaves every value as a fresh run has it: INDX = 0.
const Input& rejected() {
  static const Input in{"run control left empty", "1 1\n/\n", example("normal.dat")};
  return in;
}

// What a run leaves: the report, and the message that ended it ("" after a
// whole run).
struct RunOutput {
  std::string report;
  std::string ended;
};

// The quenor program run as a separate process on the files run.par and
// run.dat, the report written to report.txt.
RunOutput separateProcess(const Input& in) {
  testrun::RunSetup setup;
  setup.files = {{"run.par", in.parameters}, {"run.dat", in.data}};
  setup.answers = "\nrun.par\nrun.dat\nreport.txt\n";
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  EXPECT_FALSE(r.timedOut) << in.what;
  EXPECT_EQ(r.signal, 0) << in.what;
  // A whole run's report takes its name; a failed run's is kept beside it.
  const std::string name = r.outputs.count("report.txt") ? "report.txt" : "report.txt.failed";
  EXPECT_TRUE(r.outputs.count(name)) << in.what;
  RunOutput out{r.outputs.count(name) ? r.outputs.at(name) : "", r.errors};
  if (!out.ended.empty() && out.ended.back() == '\n') out.ended.pop_back();
  EXPECT_EQ(r.status, out.ended.empty() ? 0 : 1) << in.what;
  return out;
}

// The same analysis in this process, on a fresh run: the files in a fresh
// directory on units 3, 4 and 8, the console output thrown away. The
// directory is taken out of the message so that it reads as the process's.
RunOutput thisProcess(const Input& in) {
  std::string pattern = (fs::temp_directory_path() / "quenor-two-runs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory";
    return {};
  }
  const fs::path dir = pattern;
  std::ofstream(dir / "run.par", std::ios::binary) << in.parameters;
  std::ofstream(dir / "run.dat", std::ios::binary) << in.data;

  RunOutput out;
  {
    const auto run = std::make_unique<RunContext>();
    run->io.bind(layout::STDOUT_UNIT, std::fopen("/dev/null", "w"), "", false, true);
    EXPECT_TRUE(run->io.open(3, (dir / "run.par").string(), layout::Status::Old));
    EXPECT_TRUE(run->io.open(4, (dir / "run.dat").string(), layout::Status::Old));
    EXPECT_TRUE(run->io.open(8, (dir / "report.txt").string(), layout::Status::Unknown));
    try {
      analyseOpenFiles(*run);
    } catch (const layout::RunEnded& end) {
      out.ended = end.message;
    }
    run->io.closeAll();
  }
  out.report = slurp(fs::exists(dir / "report.txt") ? dir / "report.txt" : dir / "report.txt.failed");
  const std::string prefix = (dir / "").string();
  for (std::size_t at; (at = out.ended.find(prefix)) != std::string::npos;) {
    out.ended.erase(at, prefix.size());
  }
  fs::remove_all(dir);
  return out;
}

// The same message and the same report bytes; a failure shows the first
// record that differs.
void expectSame(const RunOutput& expected, const RunOutput& got, const std::string& what) {
  EXPECT_EQ(got.ended, expected.ended) << what;
  if (got.report == expected.report) return;
  std::istringstream e(expected.report), g(got.report);
  std::string le, lg;
  int line = 0;
  for (;;) {
    ++line;
    const bool moreE = static_cast<bool>(std::getline(e, le));
    const bool moreG = static_cast<bool>(std::getline(g, lg));
    if (!moreE && !moreG) break;
    if (moreE != moreG || le != lg) {
      ADD_FAILURE() << what << ": the reports differ first at record " << line << "\n  process: "
                    << (moreE ? le : "(end)") << "\n  in-process: " << (moreG ? lg : "(end)");
      return;
    }
  }
  ADD_FAILURE() << what << ": the reports differ in their last line end";
}

TEST(TwoRuns, OneAfterTheOtherWithDifferentInputs) {
  for (const Input* in : {&inputA(), &inputB(), &inputC()}) {
    const RunOutput expected = separateProcess(*in);
    ASSERT_EQ(expected.ended, "") << in->what;
    ASSERT_NE(expected.report.find("*  FIN  *"), std::string::npos) << in->what;
    expectSame(expected, thisProcess(*in), in->what);
  }
}

// A value the previous run read must not stand in for one the next run's
// file leaves out: the run control "/" gives INDX = 0 after a whole run too.
TEST(TwoRuns, RejectedRunControlAfterAWholeRun) {
  const RunOutput fresh = separateProcess(rejected());
  EXPECT_NE(fresh.ended.find("rejected: INDX = 0 "), std::string::npos) << fresh.ended;

  const RunOutput whole = thisProcess(inputA());
  ASSERT_EQ(whole.ended, "");
  const RunOutput after = thisProcess(rejected());
  EXPECT_NE(after.ended.find("rejected: INDX = 0 "), std::string::npos) << after.ended;
  expectSame(fresh, after, "after a whole run");
}

// Two threads, each running two analyses, started together: every report as
// a separate process writes it.
TEST(TwoRuns, InTwoThreadsAtOnce) {
  const RunOutput expectedA = separateProcess(inputA());
  const RunOutput expectedC = separateProcess(inputC());
  RunOutput got[2][2];
  std::latch start(2);
  auto worker = [&](int t, const Input& first, const Input& second) {
    start.arrive_and_wait();
    got[t][0] = thisProcess(first);
    got[t][1] = thisProcess(second);
  };
  std::thread one(worker, 0, std::cref(inputA()), std::cref(inputC()));
  std::thread two(worker, 1, std::cref(inputC()), std::cref(inputA()));
  one.join();
  two.join();
  expectSame(expectedA, got[0][0], "thread 1, first run");
  expectSame(expectedC, got[0][1], "thread 1, second run");
  expectSame(expectedC, got[1][0], "thread 2, first run");
  expectSame(expectedA, got[1][1], "thread 2, second run");
}

}  // namespace

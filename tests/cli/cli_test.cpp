// The command line through the real program: the report of `quenor run` is
// the dialogue's, a batch gives each site's report, the JSON holds the
// report's numbers and follows its schema, warnings and usage errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "quenor_process.hpp"
#include "scratch_dir.hpp"
#include "text_match.hpp"
#include "json_schema.hpp"

namespace {

std::string example(const std::string& name) {
  std::ifstream f(std::string(QUENOR_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

testrun::RunResult dialogue(const std::string& par, const std::string& dat) {
  testrun::RunSetup setup;
  setup.files = {{"run.par", par}, {"run.dat", dat}};
  setup.answers = "\nrun.par\nrun.dat\nreport.txt\n";
  return testrun::runQuenor(setup);
}

testrun::RunResult command(const std::map<std::string, std::string>& files,
                           std::vector<std::string> args) {
  testrun::RunSetup setup;
  setup.files = files;
  setup.args = std::move(args);
  return testrun::runQuenor(setup);
}

// The final results block of a report: (SIGMA, DIRECTION, PENDAGE) of each axis, and R.
struct Printed {
  double sigma[3], azimuth[3], plunge[3], R;
};
Printed lastBlock(const std::string& report) {
  Printed p{};
  for (const auto& m :
       testtext::matches(report, R"(SIGMA\((\d)\)=\s*(\S+)\s+DIRECTION\s+(\S+)\s+PENDAGE\s+(\S+))")) {
    const int k = std::stoi(m[1]) - 1;
    p.sigma[k] = std::stod(m[2]);
    p.azimuth[k] = std::stod(m[3]);
    p.plunge[k] = std::stod(m[4]);
  }
  for (const auto& m : testtext::matches(report, R"(RAPPORT R =\s*(\S+))")) p.R = std::stod(m[1]);
  return p;
}

struct Site {
  const char* par;
  const char* dat;
};
const Site SITES[] = {{"normal.par", "normal.dat"},
                      {"strikeslip.par", "strikeslip.dat"},
                      {"capacity.par", "capacity.dat"}};

TEST(RunCommand, ReportIsTheDialoguesOnAFileAndOnStandardOutput) {
  for (const Site& site : SITES) {
    SCOPED_TRACE(site.dat);
    const std::string par = example(site.par), dat = example(site.dat);
    const testrun::RunResult asked = dialogue(par, dat);
    ASSERT_EQ(asked.status, 0) << asked.errors;
    const std::map<std::string, std::string> files = {{"run.par", par}, {"run.dat", dat}};
    const testrun::RunResult toFile = command(files, {"run", "run.par", "run.dat", "-o", "cli.txt"});
    ASSERT_EQ(toFile.status, 0) << toFile.errors;
    EXPECT_EQ(toFile.outputs.at("cli.txt"), asked.report);
    EXPECT_EQ(toFile.console, "");
    // The summary line, and no temporary file left beside the report.
    EXPECT_NE(toFile.errors.find("quenor: run.dat: sigma1 "), std::string::npos) << toFile.errors;
    EXPECT_EQ(toFile.outputs.size(), 3u);
    const testrun::RunResult toStdout = command(files, {"run", "run.par", "run.dat", "-q"});
    ASSERT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.console, asked.report);
    // -q: no summary line; only the warnings on the data the answer fits
    // the wrong way round (the examples' outliers).
    EXPECT_FALSE(testtext::found(toStdout.errors, "^(?!quenor: run\\.dat:[0-9]+: datum [0-9]+ deviates .* is "
                                                  "probably reversed$).+$",
                                 true))
        << toStdout.errors;
  }
}

TEST(RunCommand, JsonHoldsTheReportsNumbersAndFollowsTheSchema) {
  const std::map<std::string, std::string> files = {{"run.par", example("normal.par")},
                                                    {"run.dat", example("normal.dat")}};
  const testrun::RunResult r =
      command(files, {"run", "run.par", "run.dat", "-o", "r.txt", "--json", "r.json", "-q"});
  ASSERT_EQ(r.status, 0) << r.errors;
  const nlohmann::json j = nlohmann::json::parse(r.outputs.at("r.json"));
  const Printed p = lastBlock(r.outputs.at("r.txt"));
  const char* names[3] = {"sigma1", "sigma2", "sigma3"};
  for (int k = 0; k < 3; ++k) {
    const auto& s = j["result"][names[k]];
    EXPECT_NEAR(s["azimuth"].get<double>(), p.azimuth[k], 0.05 + 1e-9) << names[k];
    EXPECT_NEAR(s["plunge"].get<double>(), p.plunge[k], 0.05 + 1e-9) << names[k];
    EXPECT_NEAR(s["value"].get<double>(), p.sigma[k], 0.000005 + 1e-9) << names[k];
  }
  EXPECT_NEAR(j["result"]["R"].get<double>(), p.R, 0.005 + 1e-9);
  EXPECT_EQ(j["result"]["regime"], "normal");
  ASSERT_EQ(j["data"].size(), 30u);
  int kept = 0;
  for (const auto& d : j["data"]) kept += d["kept"].get<bool>() ? 1 : 0;
  EXPECT_EQ(kept, 24);
  EXPECT_EQ(j["data"][0]["line"], 2);
  EXPECT_EQ(j["data"][0]["number"], 1);

  // Validated against the schema by an independent validator, when there is one.
  if (!testrun::schemaValidatorPresent()) GTEST_SKIP() << "no jsonschema module for /usr/bin/python3";
  EXPECT_TRUE(testrun::followsTheSchema(r.outputs.at("r.json")));
}

// --friction reaches each datum's instability: I from its normal stress s
// and its slip tendency (twice its shear t), 2 (t + mu (1 - s)) / (mu +
// sqrt(1 + mu^2)), for the friction the JSON gives.
TEST(RunCommand, FrictionReachesTheDatasInstability) {
  const std::map<std::string, std::string> files = {{"run.par", example("normal.par")},
                                                    {"run.dat", example("normal.dat")}};
  for (const double mu : {0.6, 0.25}) {
    SCOPED_TRACE(mu);
    std::vector<std::string> args = {"run", "run.par", "run.dat", "-o", "r.txt", "--json", "r.json", "-q"};
    if (mu != 0.6) args.insert(args.end(), {"--friction", "0.25"});
    const testrun::RunResult r = command(files, args);
    ASSERT_EQ(r.status, 0) << r.errors;
    const nlohmann::json j = nlohmann::json::parse(r.outputs.at("r.json"));
    EXPECT_NEAR(j["result"]["friction"].get<double>(), mu, 1e-7);
    ASSERT_EQ(j["data"].size(), 30u);
    for (const auto& d : j["data"]) {
      const double s = d["normal_stress"].get<double>(), t = d["slip_tendency"].get<double>() / 2;
      EXPECT_NEAR(d["instability"].get<double>(), 2 * (t + mu * (1 - s)) / (mu + std::sqrt(1 + mu * mu)), 1e-6);
      EXPECT_NEAR(s, 1 - d["dilation_tendency"].get<double>(), 1e-6);
    }
  }
}

// The dialogue runs what `quenor run` runs: a table of field data named at
// its prompt gives the same report, and a table with errors ends it with
// the same messages, nothing run.
TEST(Dialogue, ReadsATableAsRunDoes) {
  testrun::RunSetup setup;
  setup.files = {{"n.par", example("normal.par")}, {"n.csv", example("normal-rake.csv")}};
  setup.answers = "\nn.par\nn.csv\nreport.txt\n";
  const testrun::RunResult d = testrun::runQuenor(setup);
  ASSERT_EQ(d.status, 0) << d.errors;
  const testrun::RunResult r = command(setup.files, {"run", "n.par", "n.csv", "-o", "report.txt", "-q"});
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_FALSE(d.report.empty());
  EXPECT_TRUE(d.report == r.outputs.at("report.txt"));

  // The data of a table keep the table's own lines (header on line 3).
  const testrun::RunResult j = command(setup.files, {"run", "n.par", "n.csv", "-o", "r.txt", "--json", "r.json", "-q"});
  ASSERT_EQ(j.status, 0) << j.errors;
  const auto json = nlohmann::json::parse(j.outputs.at("r.json"));
  EXPECT_EQ(json.at("data").at(0).at("line"), 4);
  EXPECT_EQ(json.at("data").at(29).at("line"), 33);

  setup.files["n.csv"] = "strike,dip,rake,number\n30,60,-90,1\n40,xx,-90,2\n";
  const testrun::RunResult bad = testrun::runQuenor(setup);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.errors.find("n.csv:3"), std::string::npos) << bad.errors;
  EXPECT_NE(bad.errors.find("error(s) in the table: nothing is run"), std::string::npos) << bad.errors;
}

// A failed run leaves the previous outputs, which agree with the previous
// report, and writes what it has as NAME.failed; the next whole run removes
// those. A closed standard output is never taken by another file.
TEST(RunCommand, AFailedRunKeepsThePreviousOutputsWhole) {
  testrun::RunSetup setup;
  setup.files = {{"p.par", example("normal.par")}, {"d.dat", example("normal.dat")}};
  const std::vector<std::string> args = {"run", "p.par", "d.dat", "-o", "r.txt", "--json", "r.json", "--html", "r.html", "-q"};
  setup.args = args;
  const testrun::RunResult good = testrun::runQuenor(setup);
  ASSERT_EQ(good.status, 0) << good.errors;

  // The same outputs, kept from the good run, then a run on bad data.
  for (const char* name : {"r.txt", "r.json", "r.html"}) setup.files[name] = good.outputs.at(name);
  setup.files["d.dat"] = "TITLE\n 10    60      E   30   N            N\n";
  const testrun::RunResult bad = testrun::runQuenor(setup);
  EXPECT_EQ(bad.status, 1);
  for (const char* name : {"r.txt", "r.json", "r.html"}) {
    EXPECT_TRUE(bad.outputs.at(name) == good.outputs.at(name)) << name << " was replaced";
  }
  EXPECT_NE(bad.outputs.at("r.json.failed").find("\"status\": \"failed\""), std::string::npos);
  EXPECT_TRUE(bad.outputs.count("r.html.failed"));

  // A whole run again: the stale .failed files go.
  for (const char* name : {"r.json.failed", "r.html.failed"}) setup.files[name] = bad.outputs.at(name);
  setup.files["d.dat"] = example("normal.dat");
  const testrun::RunResult again = testrun::runQuenor(setup);
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_FALSE(again.outputs.count("r.json.failed"));
  EXPECT_FALSE(again.outputs.count("r.html.failed"));

  // Standard output closed: the report cannot go there, and no file takes
  // its descriptor.
  testrun::RunSetup closed;
  closed.files = {{"p.par", example("normal.par")}, {"d.dat", example("normal.dat")}};
  closed.args = {"run", "p.par", "d.dat", "--json", "r.json"};
  closed.consoleTo = testrun::RunSetup::Console::Closed;
  const testrun::RunResult c = testrun::runQuenor(closed);
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.errors.find("standard output is closed"), std::string::npos) << c.errors;
  EXPECT_FALSE(c.outputs.count("r.json"));
}

// A run short of file descriptors ends with a reason, never an abort.
// The limits tried run from too few for the program to start (the loader
// needs some) to enough for the whole run; every one between ends the run
// with the reason.
TEST(RunCommand, ShortOfFileDescriptorsEndsWithAReason) {
  int refused = 0, sanitizerStopped = 0;
  for (int limit = 4; limit <= 14; ++limit) {
    testrun::RunSetup s;
    s.files = {{"p.par", example("normal.par")}, {"d.dat", example("normal.dat")}};
    s.args = {"run", "p.par", "d.dat", "-o", "r.txt", "-q"};
    s.openFileLimit = limit;
    const testrun::RunResult r = testrun::runQuenor(s);
    // The loader could not start the program, or a sanitizer's runtime
    // could not do its own checks without descriptors (its type checks then
    // report objects they cannot read).
    if (r.status == 127) continue;
    if (r.errors.find("Sanitizer") != std::string::npos || r.errors.find("runtime error:") != std::string::npos) {
      ++sanitizerStopped;
      continue;
    }
    EXPECT_EQ(r.signal, 0) << limit << ": " << r.errors;
    EXPECT_TRUE(r.status == 0 || r.status == 1) << limit << ": " << r.errors;
    if (r.status == 1) {
      ++refused;
      EXPECT_NE(r.errors.find("Too many open files"), std::string::npos) << limit << ": " << r.errors;
    }
  }
  EXPECT_GT(refused + sanitizerStopped, 0) << "no limit made the run short of descriptors";
}

// Whether this build runs under AddressSanitizer or ThreadSanitizer, whose
// runtimes reserve far more address space than any limit a test could set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Memory that runs out ends a run with exit 1 and a message, never an
// abort, and leaves no temporary file; in a batch it ends that site only,
// whichever thread ran it. The data file, 40 MB of records, is under the
// input cap but more than the 64 MB of address space leave room to read.
TEST(RunCommand, OutOfMemoryEndsWithAMessage) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's runtime needs more address space than the limit set here";
  std::string big = "TOO MANY RECORDS\n";
  std::string line = "  315    43     S           215   N";
  line += std::string(69 - line.size(), ' ') + "  1 SA\n";
  big.reserve(40u << 20);
  while (big.size() < (40u << 20)) big += line;
  big += "  999\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"run", {"run", "p.par", "big.dat", "-o", "r.txt", "--json", "r.json", "-q"}, "quenor: out of memory\n"},
      {"batch", {"batch", "p.par", "big.dat", "good.dat", "--out", "o", "--json", "--jobs", "2", "-q"},
       "big.dat: out of memory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testrun::RunSetup s;
    s.files = {{"p.par", example("normal.par")}, {"big.dat", big}, {"good.dat", example("normal.dat")}};
    s.args = c.args;
    s.addressSpaceLimit = 64l << 20;
    const testrun::RunResult r = testrun::runQuenor(s);
    EXPECT_EQ(r.signal, 0) << r.errors;
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    for (const auto& [name, content] : r.outputs) {
      // No temporary file; the batch's lock stays, as after every batch.
      if (name != "o/.quenor-batch.lock") {
        EXPECT_EQ(name.find(".quenor-"), std::string::npos) << name;
      }
      EXPECT_NE(name, "r.txt");
    }
    if (c.args[0] == "batch") {
      EXPECT_EQ(r.outputs.count("o/good.txt"), 1u) << r.errors;
      EXPECT_NE(r.outputs.at("o/summary.csv").find("out of memory"), std::string::npos);
    }
  }
}

// A batch's files are checked before any site runs, and a batch holds its
// folder: a second batch into it is refused while the first runs.
TEST(BatchCommand, FilesCheckedAndFolderHeld) {
  const testrun::RunResult clash =
      command({{"p.par", example("normal.par")}, {"index.dat", example("normal.dat")}},
              {"batch", "p.par", "index.dat", "--out", "o", "--html", "-q"});
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.errors.find("the page of site index o/index.html and the batch index o/index.html are the same file"),
            std::string::npos)
      << clash.errors;
  EXPECT_FALSE(clash.outputs.count("o/index.html"));

  const testrun::RunResult input =
      command({{"p.par", example("normal.par")}, {"o/summary.csv", example("normal.dat")}},
              {"batch", "p.par", "o/summary.csv", "--out", "o", "-q"});
  EXPECT_EQ(input.status, 2);
  EXPECT_NE(input.errors.find("the batch summary o/summary.csv would overwrite the data file"), std::string::npos)
      << input.errors;
  EXPECT_TRUE(input.outputs.at("o/summary.csv") == example("normal.dat"));

  // Two batches at once into one folder: the second is refused, the first
  // writes its files whole.
  std::vector<testrun::RunSetup> two(2);
  two[0].files = {{"p.par", example("normal.par")}, {"a.dat", example("capacity.dat")}, {"b.dat", example("normal.dat")}};
  two[0].args = {"batch", "p.par", "a.dat", "--out", "o", "--bootstrap", "200", "-q"};
  two[1].args = {"batch", "p.par", "b.dat", "--out", "o", "-q"};
  const std::vector<testrun::RunResult> both = testrun::runTogether(two);
  int refused = 0;
  for (const testrun::RunResult& r : both) {
    if (r.status == 0) continue;
    ++refused;
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("another batch is writing into o"), std::string::npos) << r.errors;
  }
  EXPECT_LE(refused, 1);
  const std::string summary = both[0].outputs.at("o/summary.csv");
  EXPECT_NE(summary.find("a.dat") == std::string::npos, summary.find("b.dat") == std::string::npos)
      << "the two batches mixed their summaries:\n" << summary;
}

// summary.csv describes exactly the sites of the batch from its start: an
// interrupted batch leaves the sites it finished and marks the rest pending,
// never the rows of an earlier batch.
TEST(BatchCommand, AnInterruptedBatchMarksTheSitesNotFinished) {
  testrun::RunSetup s;
  s.files = {{"long.par", "1 1\n1 80 2147483647 0 0\n"},
             {"a.dat", "SITE A\n 10    xx      E   30   N            N\n"},
             {"b.dat", example("normal.dat")},
             {"out/summary.csv", "file,status\nold.dat,ok\n"}};
  s.args = {"batch", "long.par", "a.dat", "b.dat", "--out", "out", "--jobs", "1", "-q"};
  s.signal = SIGINT;
  s.ready = [](const std::filesystem::path& dir) {
    std::ifstream f(dir / "out/summary.csv");
    std::stringstream text;
    text << f.rdbuf();
    return text.str().find("\na.dat,SITE A,") != std::string::npos;
  };
  const testrun::RunResult r = testrun::runQuenor(s);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 128 + SIGINT);
  const std::string summary = r.outputs.at("out/summary.csv");
  EXPECT_EQ(summary.find("old.dat"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\na.dat,"), std::string::npos) << summary;
  EXPECT_NE(summary.find("failed,"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nb.dat,,,,,,,,,,,,,,,,pending,\"not finished"), std::string::npos) << summary;
}

// The data file alone runs with the default parameters, as a parameters
// file holding them would: the same report, saved with --write-params; a
// batch without a parameters file likewise.
TEST(RunCommand, TheDefaultParametersAreAParametersFile) {
  const std::map<std::string, std::string> files = {{"d.dat", example("normal.dat")}};
  const testrun::RunResult alone =
      command(files, {"run", "d.dat", "-o", "a.txt", "--keep", "90", "--draws", "300", "--write-params", "used.par", "-q"});
  ASSERT_EQ(alone.status, 0) << alone.errors;
  EXPECT_EQ(alone.outputs.at("used.par"), "1 0\n1 90 300 0 0\n");
  const testrun::RunResult named = command({{"d.dat", example("normal.dat")}, {"used.par", "1 0\n1 90 300 0 0\n"}},
                                           {"run", "used.par", "d.dat", "-o", "b.txt", "-q"});
  ASSERT_EQ(named.status, 0) << named.errors;
  EXPECT_TRUE(alone.outputs.at("a.txt") == named.outputs.at("b.txt"));

  const testrun::RunResult batch =
      command({{"d.dat", example("normal.dat")}, {"e.dat", example("strikeslip.dat")}},
              {"batch", "d.dat", "e.dat", "--out", "o", "-q"});
  ASSERT_EQ(batch.status, 0) << batch.errors;
  const testrun::RunResult defaults =
      command({{"d.dat", example("normal.dat")}}, {"run", "d.dat", "-o", "c.txt", "-q"});
  EXPECT_TRUE(batch.outputs.at("o/d.txt") == defaults.outputs.at("c.txt"));
  EXPECT_TRUE(batch.outputs.count("o/e.txt"));
}

// A table's labels stay whole in the JSON and the page (the data file and
// the text report hold three characters).
TEST(RunCommand, ATablesLabelsStayWhole) {
  std::string table = "strike,dip,rake,label\n";
  const std::string rows = example("normal-rake.csv");
  int n = 0;
  for (std::size_t at = rows.find('\n', rows.find("strike,dip,rake,number,label")) + 1; at < rows.size() && n < 12;
       ++n) {
    const std::size_t end = rows.find('\n', at);
    const std::string row = rows.substr(at, end - at);
    // strike,dip,rake,number,label: keep the angles, label the row LM01, LM02, ...
    std::size_t c = 0;
    for (int k = 0; k < 3; ++k) c = row.find(',', c) + 1;
    table += row.substr(0, c) + "LM0" + std::to_string(n + 1 < 10 ? n + 1 : 9) + "-Nord\n";
    at = end + 1;
  }
  const testrun::RunResult r =
      command({{"t.csv", table}}, {"run", "t.csv", "-o", "r.txt", "--json", "r.json", "--html", "r.html", "-q"});
  ASSERT_EQ(r.status, 0) << r.errors;
  const auto json = nlohmann::json::parse(r.outputs.at("r.json"));
  EXPECT_EQ(json.at("data").at(0).at("label"), "LM01-Nord");
  EXPECT_EQ(json.at("data").at(8).at("label"), "LM09-Nord");
  EXPECT_NE(r.outputs.at("r.html").find(">LM01-Nord<"), std::string::npos);
  EXPECT_NE(r.errors.find("keep every label whole"), std::string::npos) << r.errors;
}

TEST(BatchCommand, TwoJobsGiveEachSitesOwnReport) {
  std::map<std::string, std::string> files = {{"sites.par", example("normal.par")}};
  std::vector<std::string> args = {"batch", "sites.par"};
  for (const Site& site : SITES) {
    files[site.dat] = example(site.dat);
    args.push_back(site.dat);
  }
  for (const std::string a : {"--out", "out", "--json", "--jobs", "2", "-q"}) args.push_back(a);
  const testrun::RunResult b = command(files, args);
  ASSERT_EQ(b.status, 0) << b.errors;
  for (const Site& site : SITES) {
    SCOPED_TRACE(site.dat);
    const testrun::RunResult alone =
        command({{"sites.par", example("normal.par")}, {"d.dat", example(site.dat)}},
                {"run", "sites.par", "d.dat", "-o", "alone.txt", "-q"});
    const std::string stem = std::string(site.dat).substr(0, std::string(site.dat).size() - 4);
    EXPECT_EQ(b.outputs.at("out/" + stem + ".txt"), alone.outputs.at("alone.txt"));
    EXPECT_NO_THROW({
      const auto parsed = nlohmann::json::parse(b.outputs.at("out/" + stem + ".json"));
      EXPECT_TRUE(parsed.contains("result"));
      EXPECT_EQ(parsed["program_version"], "4.3.0");
    });
  }
  const std::string& summary = b.outputs.at("out/summary.csv");
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 4);
  EXPECT_EQ(summary.rfind("file,title,", 0), 0u);
  EXPECT_NE(summary.find("strike-slip"), std::string::npos);
}

TEST(BatchCommand, AFailingSiteDoesNotStopTheOthers) {
  const testrun::RunResult b =
      command({{"p.par", example("normal.par")}, {"good.dat", example("normal.dat")},
               {"empty.dat", "TITLE ONLY\n"}},
              {"batch", "p.par", "empty.dat", "good.dat", "--out", "o", "-q"});
  EXPECT_EQ(b.status, 1);
  EXPECT_TRUE(b.outputs.count("o/good.txt"));
  EXPECT_NE(b.errors.find("empty.dat"), std::string::npos) << b.errors;
  const std::string& summary = b.outputs.at("o/summary.csv");
  EXPECT_NE(summary.find(",failed,"), std::string::npos) << summary;
  EXPECT_NE(summary.find(",ok,"), std::string::npos) << summary;
}

TEST(RunCommand, WarningsNameTheLineAndStrictRunsNothing) {
  std::string dat = example("normal.dat");
  const std::size_t second = dat.find('\n') + 1;
  dat[second + 34] = 'X';  // the sense of the first datum
  const std::map<std::string, std::string> files = {{"run.par", example("normal.par")},
                                                    {"run.dat", dat}};
  const testrun::RunResult warned = command(files, {"run", "run.par", "run.dat", "-o", "r.txt", "-q"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_NE(warned.errors.find("quenor: run.dat:2: sense 'X' is not N, I, D or S"),
            std::string::npos)
      << warned.errors;
  const testrun::RunResult strict =
      command(files, {"run", "run.par", "run.dat", "-o", "r.txt", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_FALSE(strict.outputs.count("r.txt"));
  EXPECT_NE(strict.errors.find("--strict"), std::string::npos) << strict.errors;
}

TEST(RunCommand, AFailedRunKeepsWhatItWroteBesideThePreviousReport) {
  std::string par = example("normal.par");
  par = testtext::replaceFirst(par, "200", "abc");
  const testrun::RunResult r = command(
      {{"run.par", par}, {"run.dat", example("normal.dat")}, {"report.txt", "PRECIOUS\n"}},
      {"run", "run.par", "run.dat", "-o", "report.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.outputs.at("report.txt"), "PRECIOUS\n");
  ASSERT_TRUE(r.outputs.count("report.txt.failed"));
  EXPECT_NE(r.outputs.at("report.txt.failed").find("PARAMETRES CHOISIS"), std::string::npos);
  EXPECT_NE(r.errors.find("report.txt.failed"), std::string::npos) << r.errors;
}

struct UsageCase {
  std::vector<std::string> args;
  int status;
  const char* out;  // expected in standard output
  const char* err;  // expected in standard error
};

TEST(CommandLine, UsageErrorsAndInformation) {
  const UsageCase cases[] = {
      {{"--version"}, 0, "quenor 4.3.0", ""},
      {{"--help"}, 0, "quenor run [PARAMS] DATA", ""},
      {{"run", "--help"}, 0, "--json", ""},
      {{"frob"}, 2, "", "quenor: unknown command 'frob'"},
      {{"run"}, 2, "", "DATA is required"},
      {{"run", "p.par", "d.dat", "--bogus"}, 2, "", "--bogus"},
      {{"batch", "p.par", "d.dat"}, 2, "", "--out is required"},
      {{"batch", "p.par", "d.dat", "--out", "o", "--jobs", "0"}, 2, "", "--jobs"},
      {{"run", "p.par", "d.dat", "--json", "-"}, 2, "", "cannot both go to standard output"},
      {{"run", "missing.par", "d.dat"}, 1, "", "quenor: cannot open missing.par: No such file or directory"},
      {{"run", "p.par", "."}, 1, "", "quenor: cannot open .: Is a directory"},
      // Every output is checked against the inputs and the other outputs
      // before the run: a clash is a usage error naming both.
      {{"run", "p.par", "d.dat", "-o", "d.dat"}, 2, "", "the report (-o) d.dat would overwrite the data file d.dat"},
      {{"run", "p.par", "d.dat", "-o", "/dev/null", "--json", "./d.dat"}, 2, "",
       "--json ./d.dat would overwrite the data file d.dat"},
      {{"run", "p.par", "d.dat", "-o", "r.txt", "--html", "p.par"}, 2, "",
       "--html p.par would overwrite the parameters file p.par"},
      {{"run", "p.par", "d.dat", "-o", "same.txt", "--json", "same.txt"}, 2, "",
       "the report (-o) same.txt and --json same.txt are the same file"},
      {{"run", "p.par", "d.dat", "-o", "r.txt", "--json", "s2", "--html", "s2"}, 2, "",
       "--json s2 and --html s2 are the same file"},
      {{"run", "p.par", "d.dat", "-o", "r.txt", "--svg", "d.dat"}, 2, "", "--svg d.dat would overwrite the data file"},
      {{"run", "p.par", "d.dat", "-o", "r.txt", "--json", "-", "--html", "-"}, 2, "",
       "--json and --html cannot both go to standard output"},
      {{"run", "p.par", "d.dat", "--html", "-"}, 2, "", "the report (-o) and --html cannot both go to standard output"},
      {{"run", "p.par", "d.dat", "-o", "r.txt", "--json", ""}, 2, "", "--json needs a file name"},
      {{"run", "p.par", "d.dat", "-o", ""}, 2, "", "the report (-o) needs a file name"},
      {{"run", "p.par", "d.dat", "-o", "r.txt", "--json", "nodir/x.json"}, 1, "",
       "quenor: cannot write nodir/x.json (--json): No such file or directory"},
      {{"convert", "d.dat", "-o", "d.dat"}, 2, "", "the data file (-o) d.dat would overwrite the table d.dat"},
      // An input is read whole once, and refused past 64 MiB.
      {{"run", "p.par", "/dev/zero", "-o", "r.txt"}, 1, "",
       "quenor: cannot read /dev/zero: it holds more than 67108864 bytes, the most an input may hold"},
      // Without a parameters file: the defaults, changed by options; files
      // given the wrong way round are told apart by their content.
      {{"run", "d.dat", "p.par"}, 2, "", "p.par reads as a parameters file and d.dat does not: give the parameters file first"},
      {{"run", "p.par", "d.dat", "--keep", "80"}, 2, "", "when no parameters file is given, and p.par is one"},
      {{"run", "d.dat", "--keep", "0"}, 2, "", "--keep"},
      // Options read as given or refused.
      {{"run", "p.par", "d.dat", "--bootstrap", "2", "--seed", "-1"}, 2, "", "the seed must be a whole number"},
      {{"run", "p.par", "d.dat", "--bootstrap", "2", "--seed", ""}, 2, "", "the seed must be a whole number"},
      {{"run", "p.par", "d.dat", "--bootstrap", "2", "--seed", "18446744073709551616"}, 2, "", "is larger than"},
      {{"run", "p.par", "d.dat", "--bootstrap", "10001"}, 2, "", "--bootstrap"},
      {{"run", "p.par", "d.dat", "-o", "/dev/stdout"}, 1, "",
       "quenor: cannot write /dev/stdout: it is the standard output of this run"},
      {{"run", "p.par", "d.dat", "-o", "."}, 1, "", "quenor: cannot write .: Is a directory"},
      {{"run", "p.par", "d.dat", "-o", "/dev/zero"}, 1, "",
       "quenor: cannot write /dev/zero: it is a device, not a regular file"},
  };
  for (const UsageCase& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const testrun::RunResult r =
        command({{"p.par", example("normal.par")}, {"d.dat", example("normal.dat")}}, c.args);
    EXPECT_EQ(r.status, c.status) << r.errors;
    EXPECT_NE(r.console.find(c.out), std::string::npos) << r.console;
    EXPECT_NE(r.errors.find(c.err), std::string::npos) << r.errors;
    if (c.status == 2) {
      EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << "one line: " << r.errors;
    }
  }
}

TEST(RunCommand, GraphicalReportPageAndPictures) {
  const testrun::RunResult r = command(
      {{"run.par", example("normal.par")}, {"run.dat", example("normal.dat")}},
      {"run", "run.par", "run.dat", "-o", "r.txt", "--html", "site.html", "--svg", "pics", "-q"});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string& page = r.outputs.at("site.html");
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("SITE A - FAILLES NORMALES"), std::string::npos);
  for (const char* f : {"pics/stereonet.svg", "pics/tangent-lineation.svg", "pics/mohr.svg",
                        "pics/histogram.svg"}) {
    EXPECT_TRUE(r.outputs.count(f)) << f;
  }
}

}  // namespace

namespace {

TEST(ConvertCommand, TablesBecomeTheDataFileAndRunDirectly) {
  for (const char* table : {"normal-rake.csv", "normal-trend.csv", "normal-pitch.csv"}) {
    SCOPED_TRACE(table);
    const std::map<std::string, std::string> files = {{"run.par", example("normal.par")},
                                                      {"site.csv", example(table)}};
    const testrun::RunResult converted =
        command(files, {"convert", "site.csv", "-o", "site.dat", "--title", "SITE A"});
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const std::string& dat = converted.outputs.at("site.dat");
    EXPECT_EQ(dat.rfind("SITE A", 0), 0u);
    EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 32);  // title, 30 faults, end record
    EXPECT_NE(converted.errors.find("largest rounding"), std::string::npos) << converted.errors;

    // The table run directly gives the tensor of the fixed-column example.
    const testrun::RunResult direct = command(files, {"run", "run.par", "site.csv", "-q"});
    ASSERT_EQ(direct.status, 0) << direct.errors;
    const Printed p = lastBlock(direct.console);
    EXPECT_NEAR(p.azimuth[0], 250.0, 1.0);
    EXPECT_NEAR(p.plunge[0], 81.3, 1.0);
    EXPECT_NEAR(p.R, 0.30, 0.02);
  }
}

TEST(ConvertCommand, ErrorsNameTheLineAndNothingIsWrittenOrRun) {
  const std::map<std::string, std::string> files = {
      {"run.par", example("normal.par")}, {"bad.csv", "strike,dip,rake\n10,95,-90\n20,40,-80\n"}};
  const testrun::RunResult converted = command(files, {"convert", "bad.csv", "-o", "bad.dat"});
  EXPECT_EQ(converted.status, 1);
  EXPECT_FALSE(converted.outputs.count("bad.dat"));
  EXPECT_NE(converted.errors.find("bad.csv:2: dip 95"), std::string::npos) << converted.errors;
  const testrun::RunResult run = command(files, {"run", "run.par", "bad.csv", "-o", "r.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.outputs.count("r.txt"));
  EXPECT_NE(run.errors.find("bad.csv:2: dip 95"), std::string::npos) << run.errors;
}

}  // namespace

namespace {

// The first 22 faults of examples/normal-trend.csv, each turned by 0.4
// degrees about the vertical (dip direction and trend alike) for decimals
// to show: as an English table (commas, decimal points, letters) and as a
// French spreadsheet's export (semicolons, decimal commas, French headers
// and sense words), in UTF-8 and in Latin-1.
struct Notebook {
  std::string english, french, frenchLatin1;
};
Notebook notebookOf22Faults() {
  Notebook n;
  n.english = "dip_direction,dip,trend,plunge,sense,number,label\n";
  const std::string frenchHeader = "Direction de pendage;Pendage;Azimut strie;Plongement strie;Jeu;";
  n.french = frenchHeader + "Num\xC3\xA9ro;\xC3\x89tiquette;Station;Remarque\n";
  n.frenchLatin1 = frenchHeader + "Num\xE9ro;\xC9tiquette;Station;Remarque\n";
  std::istringstream table(example("normal-trend.csv"));
  int rows = 0;
  for (std::string line; std::getline(table, line) && rows < 22;) {
    if (line.empty() || line[0] == '#' || line.rfind("dip_direction", 0) == 0) continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
    const auto turned = [](const std::string& v) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.1f", std::fmod(std::stod(v) + 0.4, 360.0));
      return std::string(buf);
    };
    const auto comma = [](std::string v) {
      std::replace(v.begin(), v.end(), '.', ',');
      return v;
    };
    const std::string dd = turned(f[0]), trend = turned(f[2]);
    n.english += dd + "," + f[1] + "," + trend + "," + f[3] + "," + f[4] + "," + f[5] + "," + f[6] + "\n";
    const char sense = f[4][0];
    const std::string start = comma(dd) + ";" + f[1] + ";" + comma(trend) + ";" + f[3] + ";";
    const std::string end = ";" + f[5] + ";" + f[6] + ";S1;" + (rows % 3 == 0 ? "strie nette" : "") + "\n";
    n.french += start +
                (sense == 'N'   ? "normale"
                 : sense == 'I' ? "Inverse"
                 : sense == 'D' ? "dextre"
                                : "S\xC3\xA9nestre") +
                end;
    n.frenchLatin1 += start +
                      (sense == 'N'   ? "Normale"
                       : sense == 'I' ? "chevauchante"
                       : sense == 'D' ? "DEXTRE"
                                      : "s\xE9nestre") +
                      end;
    ++rows;
  }
  EXPECT_EQ(rows, 22);
  return n;
}

// A French spreadsheet's export gives the result of the English table of
// the same faults, its delimiter and decimal mark found or given, through
// run, batch and convert; given against the table, they refuse it.
TEST(RunCommand, AFrenchExportGivesTheEnglishTablesResult) {
  const Notebook n = notebookOf22Faults();
  const std::map<std::string, std::string> files = {{"P.par", example("normal.par")},
                                                    {"english.csv", n.english},
                                                    {"french.csv", n.french},
                                                    {"latin1.csv", n.frenchLatin1}};
  const testrun::RunResult english = command(files, {"run", "P.par", "english.csv", "--json", "r.json", "-o", "r.txt"});
  ASSERT_EQ(english.status, 0) << english.errors;
  const nlohmann::json want = nlohmann::json::parse(english.outputs.at("r.json"));
  ASSERT_FALSE(want["result"].is_null());

  const struct {
    std::vector<std::string> args;
    const char* json;
  } same[] = {
      {{"run", "P.par", "french.csv", "--json", "r.json", "-o", "r.txt"}, "r.json"},
      {{"run", "P.par", "latin1.csv", "--json", "r.json", "-o", "r.txt"}, "r.json"},
      {{"run", "P.par", "french.csv", "--sep", ";", "--decimal", ",", "--json", "r.json", "-o", "r.txt"}, "r.json"},
      // One station, S1: the batch names its site after it.
      {{"batch", "P.par", "french.csv", "--out", "o", "--json", "--sep", ";", "--decimal", ","}, "o/S1.json"},
  };
  for (const auto& c : same) {
    SCOPED_TRACE(c.args[2] + (c.args.size() > 7 ? " " + c.args[0] + " with --sep and --decimal" : ""));
    const testrun::RunResult r = command(files, c.args);
    ASSERT_EQ(r.status, 0) << r.errors;
    nlohmann::json got = nlohmann::json::parse(r.outputs.at(c.json));
    EXPECT_EQ(got["result"], want["result"]);
    // The same records, on the same lines of the tables; the remarks kept.
    EXPECT_EQ(got["data"][0]["fields"], nlohmann::json({{"Remarque", "strie nette"}}));
    for (auto& d : got["data"]) d["fields"] = nlohmann::json::object();
    EXPECT_EQ(got["data"], want["data"]);
  }
  const testrun::RunResult convertEnglish = command(files, {"convert", "english.csv", "-o", "e.dat", "--title", "S"});
  const testrun::RunResult convertFrench =
      command(files, {"convert", "french.csv", "-o", "f.dat", "--title", "S", "--sep", ";", "--decimal", ","});
  ASSERT_EQ(convertFrench.status, 0) << convertFrench.errors;
  EXPECT_EQ(convertFrench.outputs.at("f.dat"), convertEnglish.outputs.at("e.dat"));

  const struct {
    std::vector<std::string> args;
    const char* error;
  } refused[] = {
      {{"run", "P.par", "french.csv", "--decimal", ".", "-o", "r.txt"},
       "french.csv:2: Direction de pendage '" },
      {{"convert", "french.csv", "--decimal", ".", "-o", "f.dat"}, "is not a number (the table's decimals take a point"},
      {{"batch", "P.par", "french.csv", "--out", "o", "--sep", ","}, "french.csv:1: the header names no form"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 3] + " " + c.args[c.args.size() - 2]);
    const testrun::RunResult r = command(files, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
  }
}

// The data file's azimuth records written as a table of the azimuth form
// give the data file's report, byte for byte, and convert back to it.
TEST(RunCommand, AnAzimuthFormTableGivesTheReportOfItsDataFile) {
  std::string dat = "site.csv\n";  // the title a table's conversion gives
  std::string csv = "Direction,Pendage,Quadrant,Striation azimuth,Sense,Number,Label\n";
  std::istringstream records(example("normal.dat"));
  std::string line;
  std::getline(records, line);  // the title
  int count = 0;
  const auto field = [&](int first, int last) {
    std::string f = line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    f.erase(0, f.find_first_not_of(' '));
    f.erase(f.find_last_not_of(' ') + 1);
    return f;
  };
  while (std::getline(records, line) && line.size() > 31 && field(3, 5) != "999") {
    if (field(29, 31).empty()) continue;
    dat += line + "\n";
    csv += field(3, 5) + "," + field(10, 11) + "," + field(17, 17) + "," + field(29, 31) + "," + field(35, 35) + "," +
           field(70, 72) + "," + field(74, 76) + "\n";
    ++count;
  }
  dat += "  999\n";
  ASSERT_EQ(count, 16);
  const std::map<std::string, std::string> files = {
      {"P.par", example("normal.par")}, {"site.dat", dat}, {"site.csv", csv}};
  const testrun::RunResult fromDat = command(files, {"run", "P.par", "site.dat", "-o", "r.txt", "-q"});
  const testrun::RunResult fromCsv = command(files, {"run", "P.par", "site.csv", "-o", "r.txt", "-q"});
  ASSERT_EQ(fromDat.status, 0) << fromDat.errors;
  ASSERT_EQ(fromCsv.status, 0) << fromCsv.errors;
  EXPECT_NE(fromDat.outputs.at("r.txt").find("  315    43     S    0      215   N"), std::string::npos);  // echoed
  EXPECT_EQ(fromCsv.outputs.at("r.txt"), fromDat.outputs.at("r.txt"));
  const testrun::RunResult back = command(files, {"convert", "site.csv", "-o", "back.dat"});
  ASSERT_EQ(back.status, 0) << back.errors;
  EXPECT_EQ(back.outputs.at("back.dat"), dat);
  EXPECT_NE(back.errors.find("16 faults converted (strike, dip, dip_quadrant, trend, sense form)"), std::string::npos)
      << back.errors;
}

// --sep and --decimal take their values only, on every command.
TEST(CommandLine, SeparatorAndDecimalMarkTakeTheirValuesOnly) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"run", "p.par", "t.csv", "--sep", "|"}, "the separator is ',', ';' or 'tab', not '|'"},
      {{"run", "p.par", "t.csv", "--sep", "\t"}, "the separator is"},
      {{"batch", "p.par", "t.csv", "--out", "o", "--decimal", ";"}, "the decimal mark is '.' or ',', not ';'"},
      {{"convert", "t.csv", "--sep", "semicolon"}, "the separator is"},
      {{"convert", "t.csv", "--decimal", ""}, "the decimal mark is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 2] + " '" + c.args.back() + "'");
    const testrun::RunResult r =
        command({{"p.par", example("normal.par")}, {"t.csv", example("normal-rake.csv")}}, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    EXPECT_EQ(r.outputs.count("o"), 0u);
  }
}

// The data rows of the normal example's rake table:
// "strike,dip,rake,number,label".
std::vector<std::string> rakeRows() {
  const std::string text = example("normal-rake.csv");
  std::vector<std::string> rows;
  for (std::size_t at = text.find('\n', text.find("strike,dip,rake,number,label")) + 1; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    rows.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

// Three stations in one table, their rows interleaved, each row naming its
// station but the last of each pair of one station (a blank station is the
// row above's); the same faults as three tables of their own.
struct StationTables {
  std::string together;
  std::map<std::string, std::string> apart;  // file name -> table
};
StationTables stationTables() {
  const char* const names[] = {"LM1", "LM2", "LM/3"};
  const char* const files[] = {"lm1.csv", "lm2.csv", "lm3.csv"};
  StationTables t;
  t.together = "station,latitude,longitude,strike,dip,rake,number,label,notes\n";
  for (const char* f : files) t.apart[f] = "latitude,longitude,strike,dip,rake,number,label,notes\n";
  const std::vector<std::string> rows = rakeRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t k = (i / 2) % 3;
    const std::string position = std::to_string(44 + k) + ".5,5.25,";
    const std::string rest = position + rows[i] + ",note " + std::to_string(i) + "\n";
    t.together += (i % 2 == 0 ? std::string(names[k]) : std::string()) + "," + rest;
    t.apart[files[k]] += rest;
  }
  return t;
}

TEST(BatchCommand, ATableOfStationsGivesTheSitesOfSeparateTables) {
  const StationTables t = stationTables();
  const testrun::RunResult together =
      command({{"faults.csv", t.together}}, {"batch", "faults.csv", "--out", "o", "--json", "-q"});
  ASSERT_EQ(together.status, 0) << together.errors;
  std::map<std::string, std::string> files = t.apart;
  const testrun::RunResult apart =
      command(files, {"batch", "lm1.csv", "lm2.csv", "lm3.csv", "--out", "p", "--json", "-q"});
  ASSERT_EQ(apart.status, 0) << apart.errors;
  const struct {
    const char* site;  // the station's files, its name made safe
    const char* station;
    const char* alone;
    double latitude;
  } sites[] = {{"LM1", "LM1", "lm1", 44.5}, {"LM2", "LM2", "lm2", 45.5}, {"LM_3", "LM/3", "lm3", 46.5}};
  for (const auto& site : sites) {
    SCOPED_TRACE(site.site);
    ASSERT_EQ(together.outputs.count(std::string("o/") + site.site + ".json"), 1u);
    const auto one = nlohmann::json::parse(together.outputs.at(std::string("o/") + site.site + ".json"));
    const auto alone = nlohmann::json::parse(apart.outputs.at(std::string("p/") + site.alone + ".json"));
    EXPECT_EQ(one.at("result"), alone.at("result"));
    EXPECT_EQ(one.at("data_selected"), 10);
    ASSERT_EQ(one.at("data").size(), alone.at("data").size());
    for (std::size_t i = 0; i < one.at("data").size(); ++i) {
      for (const char* field : {"number", "label", "deviation_deg", "rank", "fields"})
        EXPECT_EQ(one["data"][i].at(field), alone["data"][i].at(field)) << i << " " << field;
    }
    EXPECT_EQ(one.at("inputs").at("title"), std::string(site.station) + " (faults.csv)");
    EXPECT_EQ(one.at("site").at("station"), site.station);
    EXPECT_EQ(alone.at("site").at("station"), nullptr);
    EXPECT_EQ(one.at("site").at("latitude"), site.latitude);
    EXPECT_EQ(one.at("site").at("longitude"), 5.25);
    EXPECT_EQ(one.at("site").at("x"), nullptr);
    // Each station's row in summary.csv: the table, the title, and at the
    // end the station and its position.
    EXPECT_NE(together.outputs.at("o/summary.csv")
                  .find(std::string("faults.csv,") + site.station + " (faults.csv),10,10,"),
              std::string::npos);
    EXPECT_NE(together.outputs.at("o/summary.csv")
                  .find(std::string(",ok,,") + site.station + "," + std::to_string(site.latitude).substr(0, 4) +
                        ",5.25,,,linearised,"),
              std::string::npos)
        << together.outputs.at("o/summary.csv");
  }
}

// A table of stations runs one station at a time, named; --station asks for
// a table of stations; a batch refuses two stations that make one file name.
TEST(CommandLine, StationsNamedAndListed) {
  const StationTables t = stationTables();
  const std::string clash = "station,strike,dip,rake\nA/B,10,40,-90\nA:B,20,40,-90\n";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"run", "faults.csv"}, 2,
       "quenor: faults.csv holds 3 stations: LM1, LM2, LM/3; run one with --station NAME, or each as a site with "
       "quenor batch\n"},
      {{"run", "faults.csv", "--station", "LM9"}, 2,
       "quenor: --station LM9: faults.csv holds no such station; its stations: LM1, LM2, LM/3\n"},
      {{"run", "d.dat", "--station", "LM1"}, 2,
       "quenor: --station LM1: d.dat is not a table with a station column\n"},
      {{"run", "lm1.csv", "--station", "LM1"}, 2,
       "quenor: --station LM1: lm1.csv is not a table with a station column\n"},
      {{"batch", "clash.csv", "--out", "o"}, 2,
       "quenor: station 'A/B' of clash.csv and station 'A:B' of clash.csv would both write A_B.txt: give them "
       "different names\n"},
      {{"batch", "faults.csv", "d.dat", "LM1.csv", "--out", "o"}, 2,
       "quenor: station 'LM1' of faults.csv and data file LM1.csv would both write LM1.txt"},
      {{"run", "faults.csv", "--station", "LM/3", "-o", "r.txt"}, 0, "quenor: faults.csv, station LM/3: sigma1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    const testrun::RunResult r = command({{"faults.csv", t.together},
                                          {"lm1.csv", t.apart.at("lm1.csv")},
                                          {"LM1.csv", t.apart.at("lm1.csv")},
                                          {"clash.csv", clash},
                                          {"d.dat", example("normal.dat")}},
                                         c.args);
    EXPECT_EQ(r.status, c.status) << r.errors;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    if (c.status == 0) {
      EXPECT_NE(r.outputs.at("r.txt").find("LM/3 (faults.csv)"), std::string::npos);
    } else {
      EXPECT_EQ(r.outputs.count("o"), 0u);
      EXPECT_EQ(r.outputs.count("r.txt"), 0u);
    }
  }
}

// Ids that are text number the data by their rows and stay whole in the
// JSON beside the whole label; the columns quenor does not read go into
// data[].fields, in the table's order.
TEST(RunCommand, TextIdsLongLabelsAndNotesInTheJson) {
  std::string table = "id,strike,dip,rake,label,notes,Field book,notes\n";
  const std::vector<std::string> rows = rakeRows();
  for (std::size_t i = 0; i < 12; ++i) {
    // strike,dip,rake,number,label: the angles kept.
    const std::string angles = rows[i].substr(0, rows[i].find(',', rows[i].find(',', rows[i].find(',') + 1) + 1));
    table += "LM-" + std::to_string(100 + i) + "a," + angles + ",Carri\xC3\xA8re du Nord " + std::to_string(i) +
             ",\"fresh, grooved\",p. " + std::to_string(i + 3) + ",\n";
  }
  const testrun::RunResult r = command({{"t.csv", table}}, {"run", "t.csv", "-o", "r.txt", "--json", "r.json", "-q"});
  ASSERT_EQ(r.status, 0) << r.errors;
  const auto json = nlohmann::json::parse(r.outputs.at("r.json"));
  ASSERT_EQ(json.at("data").size(), 12u);
  const auto& d = json.at("data").at(4);
  EXPECT_EQ(d.at("number"), 5);
  EXPECT_EQ(d.at("line"), 6);
  EXPECT_EQ(d.at("id"), "LM-104a");
  EXPECT_EQ(d.at("label"), "Carri\xC3\xA8re du Nord 4");
  // In the table's order, a repeated name made unique.
  EXPECT_EQ(nlohmann::ordered_json::parse(r.outputs.at("r.json"))["data"][4].at("fields").dump(), R"j({"notes":"fresh, grooved","Field book":"p. 7","notes (2)":""})j");
  EXPECT_EQ(json.at("site").at("station"), nullptr);
  // Ids all text: nothing to warn of but the labels cut in the text report.
  EXPECT_EQ(r.errors.find("ids"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("is cut to 'Car'"), std::string::npos) << r.errors;
}

}  // namespace

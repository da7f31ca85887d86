// The JSON result: the names scripts rely on hold the result value's numbers,
// undefined numbers are null, and every document validates against
// docs/json-schema.json (checked with /usr/bin/python3 and its jsonschema
// module; skipped where that module is missing).
#include "output/json_report.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_fixture.hpp"
#include "scratch_dir.hpp"

using nlohmann::json;
using namespace output_test;

namespace {

// Renders the run with "1.2.3" as the program version, which the first test reads back under
// program_version, and parses the text, so the checks see the document as a script reading it
// would.
json parsed(const RunResult& r) { return json::parse(output::runJson(r, {"1.2.3"})); }

// The double read from the document, narrowed to float.
float asFloat(const json& j) { return static_cast<float>(j.get<double>()); }

// completedRun has no recommended tensor, so the result block here is the four-stage tensor and
// must equal both four_stage and stages.stage3 member for member.
TEST(JsonReport, FixedNamesHoldTheFinalTensor) {
  const RunResult run = completedRun();
  const json j = parsed(run);
  EXPECT_EQ(j["format"], "quenor-result");
  EXPECT_EQ(j["version"], 4);
  EXPECT_EQ(j["program_version"], "1.2.3");
  EXPECT_EQ(j["status"], "ok");
  EXPECT_TRUE(j["error"].is_null());

  const json& res = j["result"];
  const char* names[3] = {"sigma1", "sigma2", "sigma3"};
  for (int k = 0; k < 3; ++k) {
    const PrincipalAxis& a = run.stage3->sigma[k];
    // Each written double, narrowed back to float, must give the exact stored float, not merely a
    // near one.
    EXPECT_EQ(asFloat(res[names[k]]["azimuth"]), a.azimuth) << names[k];
    EXPECT_EQ(asFloat(res[names[k]]["plunge"]), a.plunge) << names[k];
    EXPECT_EQ(asFloat(res[names[k]]["value"]), a.value) << names[k];
    EXPECT_EQ(res[names[k]], j["four_stage"][names[k]]);
    EXPECT_EQ(res[names[k]], j["stages"]["stage3"][names[k]]);
  }
  // Written in the float's own few digits, not its exact binary expansion.
  EXPECT_EQ(res["sigma1"]["plunge"].get<double>(), 5.3);
  EXPECT_EQ(res["sigma2"]["value"].get<double>(), -0.07221);
  EXPECT_EQ(res["R"].get<double>(), 0.39);
  EXPECT_EQ(res["misfit"].get<double>(), 0.0077);
  EXPECT_EQ(res["mean_deviation_deg"].get<double>(), 1.23456);
  EXPECT_EQ(res["source"], "four-stage search");
  EXPECT_EQ(res["regime"], "strike-slip");
  EXPECT_EQ(res["regime_code"], "SS");
  // SHmax azimuth is checked only to within 0.1 of 35, not for exact equality as the stored floats
  // are.
  EXPECT_NEAR(res["shmax_azimuth"].get<double>(), 35.0, 0.1);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(asFloat(res["tensor"][i][k]), run.stage3->T[i][k]);
  EXPECT_EQ(j["four_stage"]["R"], res["R"]);
  // The source name is written once, under result, and is not copied into four_stage.
  EXPECT_FALSE(j["four_stage"].contains("source"));
}

TEST(JsonReport, DataWarningsAndInputs) {
  const json j = parsed(completedRun());
  // Four data read, three selected and two kept; the data array below holds one entry per selected
  // datum, hence three.
  EXPECT_EQ(j["data_read"], 4);
  EXPECT_EQ(j["data_selected"], 3);
  EXPECT_EQ(j["data_kept"], 2);
  const json& d = j["data"];
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["number"], 1);
  EXPECT_EQ(d[0]["line"], 2);
  EXPECT_EQ(d[0]["label"], "A1");  // trailing blanks removed
  EXPECT_EQ(d[0]["kept"], true);
  EXPECT_EQ(d[0]["deviation_rad"].get<double>(), 0.05);
  // The expected degrees are converted in double from the float 0.05f, not from the double 0.05,
  // and then narrowed to float.
  EXPECT_EQ(asFloat(d[0]["deviation_deg"]), static_cast<float>(static_cast<double>(0.05f) * 180.0 / kPi));
  EXPECT_EQ(d[0]["dip_quadrant"], "E");
  EXPECT_EQ(d[0]["striation_azimuth"], 0);
  EXPECT_EQ(d[0]["nearest"]["sigma3"]["d_azimuth"].get<double>(), -3.5);
  EXPECT_EQ(d[0]["nearest"]["slip_cosine"].get<double>(), 0.99);
  // The second datum has no nearest fit, so nearest is null rather than an empty object.
  EXPECT_TRUE(d[1]["nearest"].is_null());
  EXPECT_EQ(d[1]["kept"], false);
  EXPECT_EQ(d[1]["rank"], 3);
  EXPECT_EQ(d[2]["number"], 7);
  EXPECT_EQ(d[2]["label"], "");
  // The third datum's deviation is null in both units, while its number and empty label still
  // appear.
  EXPECT_TRUE(d[2]["deviation_rad"].is_null());
  EXPECT_TRUE(d[2]["deviation_deg"].is_null());
  // The report's four-stage fit of each datum beside the answer's.
  EXPECT_EQ(d[1]["four_stage"]["rank"], 3);
  EXPECT_EQ(d[1]["four_stage"]["kept"], false);
  EXPECT_EQ(d[0]["four_stage"]["deviation_rad"].get<double>(), 0.05);
  EXPECT_EQ(j["four_stage"]["histogram"], j["histogram"]);
  EXPECT_EQ(j["four_stage"]["errors"], j["errors"]);

  const json& w = j["warnings"];
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0]["file"], "site.dat");
  EXPECT_EQ(w[0]["line"], 4);
  EXPECT_EQ(w[0]["message"], "datum 2: dip quadrant 'X' is not N, S, E or W");
  // The second warning carries no line, so its line is null.
  EXPECT_TRUE(w[1]["line"].is_null());

  EXPECT_EQ(j["inputs"]["title"], "SITE \u00C9T\u00C9, 3 MESURES");  // read as Latin-1
  EXPECT_EQ(j["inputs"]["list"], json::array({1, 2, 7}));
  EXPECT_TRUE(j["inputs"]["imposed"]["psi_rad"].is_null());
  EXPECT_EQ(j["stages"]["draw"]["misfit"].get<double>(), 0.0123);
  EXPECT_TRUE(j["stages"]["imposed"].is_null());
  EXPECT_EQ(j["stages"]["stage2_iterations"], 6);
  EXPECT_EQ(j["stages"]["stage2"]["misfit"].get<double>(), 0.0078);
  EXPECT_EQ(j["histogram"][1]["numbers"], json::array({7}));
  EXPECT_EQ(j["histogram"][1]["high_rad"].get<double>(), 0.2);
}

// The report's errors, and the same divided by sqrt(N - 4): an unbounded one
// stays null in both; none at all with 4 data or fewer.
TEST(JsonReport, ReportAndCalibratedErrors) {
  const json e = parsed(completedRun())["errors"];
  EXPECT_EQ(e["report"]["sigma1"]["azimuth"].get<double>(), 2.5);
  EXPECT_TRUE(e["report"]["sigma2"]["azimuth"].is_null());
  EXPECT_EQ(e["report"]["R"].get<double>(), 0.08);
  EXPECT_EQ(e["report"]["mean_deviation_deg"].get<double>(), 1.23456);
  // The report's 2.5 divided by 4 gives 0.625; the sigma2 azimuth, unbounded in the report, stays
  // null here while its plunge has a value.
  EXPECT_EQ(e["calibrated"]["sigma1"]["azimuth"].get<double>(), 0.625);  // sqrt(20 - 4) = 4
  EXPECT_EQ(e["calibrated"]["sigma3"]["azimuth"].get<double>(), 0.775);
  EXPECT_TRUE(e["calibrated"]["sigma2"]["azimuth"].is_null());
  EXPECT_EQ(e["calibrated"]["sigma2"]["plunge"].get<double>(), 1.0);
  EXPECT_EQ(e["calibrated"]["R"].get<double>(), 0.02);
  EXPECT_EQ(e["n"], 20);
  // The fourth singular value is zero and is still written as 0.0, not null.
  EXPECT_EQ(e["singular_values"][3].get<double>(), 0.0);

  // imposedRun has four data, where n - 4 is zero, so calibrated is null while the report's errors
  // are still written.
  const json few = parsed(imposedRun())["errors"];
  EXPECT_TRUE(few["calibrated"].is_null());
  EXPECT_EQ(few["report"]["sigma1"]["azimuth"].get<double>(), 2.5);
}

// A run whose verification search found a lower misfit, with another
// minimum and a bootstrap of two resamples.
RunResult verifiedRun() {
  // Starts from the completed run and copies its final tensor, then moves sigma1 to 40 and R to
  // 0.45 so that the recommended tensor can be told apart from four_stage in the document.
  RunResult run = completedRun();
  Recommendation rec;
  rec.block = *run.stage3;
  rec.block.sigma[0].azimuth = 40.0f;
  rec.block.ratio = 0.45f;
  rec.source = "verification search";
  rec.misfit = 0.0125;
  run.recommended = rec;
  // findingsOf gives the fit under the recommended tensor with misfit 0.0125 and mean deviation
  // 2.5; the lines below then alter it so that each assertion can tell the answer's data from the
  // report's.
  run.findings = findingsOf(run, rec.block, rec.source, rec.misfit, 2.5);
  run.findings->fourStageMisfit = 0.02;
  // data[0] is no longer kept and data[1] now is, so the kept count stays at two while data[0]
  // shows rank 3 under the answer and rank 1 under four_stage.
  run.findings->data[0] = {0.9, 3, false};  // another fit under another tensor
  run.findings->data[1] = {0.01, 1, true};
  // An empty histogram for the answer against the report's two bins shows that each block carries
  // its own histogram.
  run.findings->histogram.clear();
  AlternativeTensor alt;
  alt.block = *run.stage3;
  alt.misfit = 0.013;
  alt.axisAngleDeg[0] = 25.0;
  run.alternatives.push_back(alt);
  BootstrapSummary b;
  b.resamples = 2;
  b.seed = 3;
  b.data = 3;
  b.cone68Deg[0] = 1.5;
  // An infinite cone must come out as null, as the test asserts under cone95_deg.
  b.cone95Deg[0] = std::numeric_limits<double>::infinity();
  b.R68[0] = 0.4;
  b.R68[1] = 0.5;
  ResampledTensor t;
  t.axes[0][0] = 1.0f;   // horizontal, east
  t.axes[1][2] = -1.0f;  // vertical
  t.axes[2][1] = 1.0f;   // horizontal, north
  t.R = 0.47f;
  b.samples = {t, t};
  run.bootstrap = b;
  return run;
}

TEST(JsonReport, RecommendedAlternativesAndBootstrap) {
  // runJsonValue gives the document as a json value, so members compare straight against numbers
  // without parsing text.
  const auto j = output::runJsonValue(verifiedRun());
  EXPECT_EQ(j["result"]["source"], "verification search");
  EXPECT_EQ(j["result"]["sigma1"]["azimuth"], 40.0);
  EXPECT_EQ(j["result"]["misfit"], 0.0125);
  EXPECT_EQ(j["result"]["four_stage_misfit"], 0.02);
  EXPECT_EQ(j["result"]["mean_deviation_deg"], 2.5);
  EXPECT_NE(j["four_stage"]["sigma1"]["azimuth"], 40.0);  // the report's tensor stays
  // Data, histogram and errors describe the answer; the report's stay under four_stage.
  EXPECT_EQ(j["data"][0]["rank"], 3);
  EXPECT_EQ(j["data"][0]["kept"], false);
  EXPECT_EQ(j["data"][0]["four_stage"]["rank"], 1);
  EXPECT_EQ(j["data"][0]["four_stage"]["kept"], true);
  EXPECT_EQ(j["data_kept"], 2);
  EXPECT_TRUE(j["histogram"].empty());
  EXPECT_EQ(j["four_stage"]["histogram"].size(), 2u);
  EXPECT_TRUE(j["errors"].is_null());  // they belong to the four-stage tensor
  EXPECT_EQ(j["four_stage"]["errors"]["report"]["R"].get<double>(), 0.08);
  ASSERT_EQ(j["alternatives"].size(), 1u);
  EXPECT_EQ(j["alternatives"][0]["axis_angles_deg"]["sigma1"], 25.0);
  const auto& b = j["bootstrap"];
  EXPECT_EQ(b["resamples"], 2);
  EXPECT_EQ(b["axes"]["sigma1"]["cone68_deg"], 1.5);
  EXPECT_TRUE(b["axes"]["sigma1"]["cone95_deg"].is_null());
  EXPECT_EQ(b["R68"][1], 0.5);
  // Resampled axes as [azimuth, plunge].
  EXPECT_EQ(b["samples"][0]["sigma1"][0], 90.0);
  EXPECT_EQ(b["samples"][0]["sigma1"][1], 0.0);
  EXPECT_EQ(b["samples"][0]["sigma2"][1], 90.0);
  EXPECT_EQ(b["samples"][0]["sigma3"][0], 0.0);
  EXPECT_EQ(b["samples"][1]["R"], 0.47);
  // Without a verification the result is the four-stage tensor.
  const auto plain = output::runJsonValue(completedRun());
  EXPECT_EQ(plain["result"]["source"], "four-stage search");
  // Without alternatives or a bootstrap the run still writes an empty alternatives array, but a
  // null bootstrap.
  EXPECT_TRUE(plain["alternatives"].empty());
  EXPECT_TRUE(plain["bootstrap"].is_null());
}

// No NaN or infinity ever reaches the text, whatever holds one.
TEST(JsonReport, NotFiniteIsNull) {
  RunResult run = completedRun();
  run.stage3->sigma[0].azimuth = std::nanf("");
  run.stage3->ratio = -std::numeric_limits<float>::infinity();
  run.stage3->T[0][1] = std::nanf("");
  run.errors->meanDeviationDeg = std::numeric_limits<float>::infinity();
  // The findings are rebuilt from the altered tensor with an infinite mean deviation, so the
  // result block's fit values also hold non-finite numbers.
  run.findings = findingsOf(run, *run.stage3, "four-stage search", 0.0077,
                            std::numeric_limits<double>::infinity());
  const std::string text = output::runJson(run);
  // Each spelling is searched in the raw text, so such a token is caught even where parsing would
  // refuse the document.
  for (const char* bad : {"nan", "NaN", "inf", "Inf"}) EXPECT_EQ(text.find(bad), std::string::npos) << bad;
  const json res = json::parse(text)["result"];
  EXPECT_TRUE(res["sigma1"]["azimuth"].is_null());
  EXPECT_TRUE(res["R"].is_null());
  EXPECT_TRUE(res["tensor"][0][1].is_null());
  // shmax_azimuth is null although no member named for it was changed.
  EXPECT_TRUE(res["shmax_azimuth"].is_null());
  EXPECT_TRUE(res["mean_deviation_deg"].is_null());
}

// A run that failed opening its data keeps status, exit status, message and inputs; everything
// derived from the data is null or empty.
TEST(JsonReport, FailedRunKeepsItsInputsAndError) {
  const json j = parsed(failedRun());
  EXPECT_EQ(j["status"], "failed");
  EXPECT_EQ(j["exit_status"], 1);
  EXPECT_EQ(j["error"], "cannot open missing.dat: No such file or directory");
  EXPECT_EQ(j["inputs"]["data_file"], "missing.dat");
  for (const char* absent : {"result", "four_stage", "errors"}) EXPECT_TRUE(j[absent].is_null()) << absent;
  EXPECT_TRUE(j["data"].empty());
  EXPECT_TRUE(j["stages"]["stage3"].is_null());
}

// ---- Validation against the schema -------------------------------------------

constexpr const char* kPython = "/usr/bin/python3";

// Validation runs through an external Python process; SetUp skips the test when that interpreter
// lacks jsonschema, before any scratch directory is made.
class JsonSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system((std::string(kPython) + " -c 'import jsonschema' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << kPython << " has no jsonschema module";
    // The scratch directory lives as long as the fixture and holds the script and the documents
    // that problems writes.
    scratch_ = std::make_unique<testrun::ScratchDir>("quenor-json-schema");
    dir_ = scratch_->dir();
    // Validates each document named after the schema; prints "<index>: <path>: <message>".
    std::ofstream(dir_ / "validate.py") <<
        "import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "jsonschema.Draft202012Validator.check_schema(schema)\n"
        "validator = jsonschema.Draft202012Validator(schema)\n"
        "for i, name in enumerate(sys.argv[2:]):\n"
        "    doc = json.load(open(name, encoding='utf-8'))\n"
        "    for e in validator.iter_errors(doc):\n"
        "        print(str(i) + ': ' + '/'.join(map(str, e.absolute_path)) + ': ' + e.message)\n"
        "print('done')\n";
  }

  // For each document, empty when it validates, else the validator's messages
  // (one Python process for all: starting one takes most of a second).
  std::vector<std::string> problems(const std::vector<std::string>& documents) {
    // One command: the script, the schema from the source tree, then one file per document in the
    // order given, so the validator's index i is documents[i].
    std::string cmd = std::string(kPython) + " " + (dir_ / "validate.py").string() + " " +
                      QUENOR_SOURCE_DIR "/docs/json-schema.json";
    for (std::size_t i = 0; i < documents.size(); ++i) {
      const auto file = dir_ / ("result" + std::to_string(i) + ".json");
      // Written in binary mode so the bytes reach the validator unchanged.
      std::ofstream(file, std::ios::binary) << documents[i];
      cmd += " " + file.string();
    }
    // Standard error is joined to the output so a Python failure shows up in the failure message.
    cmd += " 2>&1";
    std::vector<std::string> found(documents.size());
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) ADD_FAILURE() << "cannot start " << cmd;
    char buf[1024];
    while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) {
      const std::string line = buf;
      out += line;
      const std::size_t colon = line.find(": ");
      // Only lines that begin with a digit and hold ": " are error lines; their text after the
      // first ": " is appended to that document's entry, and an index beyond the documents throws
      // from at().
      if (colon != std::string::npos && std::isdigit(static_cast<unsigned char>(line[0])))
        found.at(std::stoul(line.substr(0, colon))) += line.substr(colon + 2);
    }
    const int status = p != nullptr ? ::pclose(p) : -1;
    // Requires both a zero exit and the closing "done" line: a validator that stopped midway would
    // leave later entries empty, which would otherwise read as documents that validated.
    EXPECT_TRUE(status == 0 && out.ends_with("done\n")) << "the validator failed:\n" << out;
    return found;
  }

  std::unique_ptr<testrun::ScratchDir> scratch_;
  std::filesystem::path dir_;
};

// Eight kinds of run go to one validator call, named in what[] in the same order as the documents.
TEST_F(JsonSchema, EveryKindOfRunValidates) {
  RunResult notFinite = completedRun();
  notFinite.stage3->sigma[2].plunge = std::nanf("");
  notFinite.errors->R = std::numeric_limits<float>::infinity();
  RunResult afterStage3 = completedRun();  // stopped after its final tensor
  // Exit status 1 and an error message while stage 3 still holds a tensor.
  afterStage3.exitStatus = 1;
  afterStage3.error = "cannot write site.txt: No space left on device";
  RunResult noErrors = completedRun();
  // Resetting errors gives a completed run with no error block at all.
  noErrors.errors.reset();
  // Separated into two phases (--phases): one refined with its confidence,
  // one too small for either; no other K a candidate (margin infinite); a
  // datum in the outlier class.
  RunResult phased = completedRun();
  PhaseSeparation s;
  s.chosenK = 2;
  s.margin = std::numeric_limits<double>::infinity();
  s.criterion = {{1, 40.5, true}, {2, 31.25, false}};
  for (std::int32_t id = 1; id <= 2; ++id) {
    StressPhase p;
    p.id = id;
    p.tensor = *phased.stage3;
    p.members = 1;
    p.share = 1.0 / 3.0;
    p.regimeCode = "SS";
    p.regimeAscii = "strike-slip";
    if (id == 1) {
      Confidence c;
      c.method = "linearised";
      c.cone95Deg[1] = std::numeric_limits<double>::infinity();  // undetermined: null
      p.confidence = c;
    }
    s.phases.push_back(p);
  }
  // phaseOf maps each of the three data to phase 1, phase 2 or 0, the outlier class; each
  // membership row sums to 1 over its three entries.
  s.phaseOf = {1, 2, 0};
  s.membership = {{0.75, 0.125, 0.125}, {0.0, 1.0, 0.0}, {0.25, 0.25, 0.5}};
  phased.phases = s;
  phased.warnings.push_back({"site.dat", 0, "phase 2 has only 1 members: its tensor rests on few data", "phases", {}});

  const char* what[] = {"completed", "failed", "imposed, 4 data", "not finite",
                        "failed after stage 3", "no errors", "verified, bootstrap", "phases"};
  const std::vector<std::string> found = problems(
      {output::runJson(completedRun(), {"1.2.3"}), output::runJson(failedRun()),
       output::runJson(imposedRun()), output::runJson(notFinite), output::runJson(afterStage3),
       output::runJson(noErrors), output::runJson(verifiedRun()), output::runJson(phased)});
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], "") << what[i];
}

// The schema is strict: a missing fixed name, a stray one, text for a number,
// an SHmax out of its range, or an "ok" run without its result are refused.
TEST_F(JsonSchema, RefusesWhatScriptsCouldNotRelyOn) {
  // ordered_json keeps the members in written order; each of the five copies is broken in one way,
  // and the untouched document goes first so a refusal can only come from the change.
  const nlohmann::ordered_json good = output::runJsonValue(completedRun());
  std::vector<nlohmann::ordered_json> bad(5, good);
  const char* what[] = {"missing sigma1.azimuth", "stray name", "ok without result",
                        "text for a number", "SHmax of 180"};
  bad[0]["result"]["sigma1"].erase("azimuth");
  bad[1]["result"]["sigma_1"] = 1;
  bad[2]["result"] = nullptr;
  bad[3]["data"][0]["deviation_deg"] = "NaN";
  bad[4]["result"]["shmax_azimuth"] = 180.0;

  std::vector<std::string> documents = {good.dump()};
  for (const auto& b : bad) documents.push_back(b.dump());
  const std::vector<std::string> found = problems(documents);
  EXPECT_EQ(found[0], "");
  // found[i + 1] pairs with bad[i], since found[0] belongs to the untouched document.
  for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_NE(found[i + 1], "") << what[i];
}

}  // namespace

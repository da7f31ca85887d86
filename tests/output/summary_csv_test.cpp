// The batch summary's records: quoting of fields, a whole run, a failed one.
#include "output/summary_csv.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "run_fixture.hpp"

using namespace output_test;

namespace {

TEST(SummaryCsv, FieldQuoting) {
  struct Case {
    const char *in, *out;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" blanks kept ", " blanks kept "},
  };
  for (const Case& c : cases) EXPECT_EQ(output::csvField(c.in), c.out) << c.in;
}

TEST(SummaryCsv, HeaderAndRows) {
  EXPECT_EQ(output::summaryCsvHeader(),
            "file,title,data_read,data_selected,data_kept,sigma1_azimuth,sigma1_plunge,"
            "sigma2_azimuth,sigma2_plunge,sigma3_azimuth,sigma3_plunge,R,mean_deviation_deg,"
            "regime,shmax_azimuth,warnings,status,error,station,latitude,longitude,x,y,"
            "confidence,sigma1_cone68,sigma1_cone95,sigma2_cone68,sigma2_cone95,sigma3_cone68,sigma3_cone95,"
            "R68_low,R68_high,R95_low,R95_high,phases,phase,tilt_better,misfit_before,misfit_after\n");

  const std::string row = output::summaryCsvRow(completedRun(), "sites/a,b.dat");
  // SHmax is computed: check its field apart, then the row around it.
  const std::string head =
      "\"sites/a,b.dat\",\"SITE \xC3\x89T\xC3\x89, 3 MESURES\",4,3,2,35,5.3,220,84.7,125,0.5,"
      "0.39,1.23456,strike-slip,";
  ASSERT_EQ(row.substr(0, head.size()), head);
  const std::size_t comma = row.find(',', head.size());
  EXPECT_NEAR(std::stod(row.substr(head.size(), comma - head.size())), 35.0, 0.1);
  EXPECT_EQ(row.substr(comma), ",2,ok,,,,,,,,,,,,,,,,,,,,,,\n");

  EXPECT_EQ(output::summaryCsvRow(failedRun(), "missing.dat"),
            "missing.dat,,0,0,0,,,,,,,,,,,0,failed,"
            "cannot open missing.dat: No such file or directory,,,,,,,,,,,,,,,,,,,,,\n");

  // A station of a table, with its position as the table gave it.
  RunResult station = completedRun();
  station.inputs.station = "LM/3";
  station.inputs.latitude = 44.5;
  station.inputs.x = 1000000.0;
  const std::string withStation = output::summaryCsvRow(station, "faults.csv");
  EXPECT_EQ(withStation.substr(withStation.find(",ok,")), ",ok,,LM/3,44.5,,1000000,,,,,,,,,,,,,,,,,\n");
  EXPECT_EQ(output::summaryCsvPendingRow("faults.csv", "LM2"),
            "faults.csv,,,,,,,,,,,,,,,,pending,"
            "\"not finished: the batch is running, or was interrupted before this site ended\",LM2,,,,,,,,,,,,,,,,,,,,\n");

  // The confidence: its method, cones (empty where undetermined) and
  // intervals of R.
  RunResult confident = completedRun();
  Confidence c;
  c.method = "linearised";
  const double cone68[3] = {1.5, INFINITY, 2.25}, cone95[3] = {2.5, INFINITY, 4.0};
  for (int k = 0; k < 3; ++k) {
    c.cone68Deg[k] = cone68[k];
    c.cone95Deg[k] = cone95[k];
  }
  c.R68[0] = 0.25;
  c.R68[1] = 0.5;
  c.R95[0] = 0.125;
  c.R95[1] = 0.75;
  confident.findings->confidence = c;
  const std::string withConfidence = output::summaryCsvRow(confident, "a.dat");
  EXPECT_EQ(withConfidence.substr(withConfidence.find(",linearised,")),
            ",linearised,1.5,2.5,,,2.25,4,0.25,0.5,0.125,0.75,,,,,\n");
}

// Back-tilted data: the tilt test's verdict and misfits end the record;
// without an answer, the misfits and the verdict are empty.
TEST(SummaryCsv, TiltTestEndsTheRecord) {
  RunResult run = completedRun();
  TiltTest t;
  t.perDatum = true;
  t.misfitBefore = 0.75;
  t.misfitAfter = 0.0625;
  t.better = "after";
  run.tilt = t;
  const std::string row = output::summaryCsvRow(run, "a.dat");
  EXPECT_TRUE(row.ends_with(",ok,,,,,,,,,,,,,,,,,,,,after,0.75,0.0625\n")) << row;
  RunResult failed = failedRun();
  failed.tilt = TiltTest{};
  const std::string none = output::summaryCsvRow(failed, "b.dat");
  EXPECT_TRUE(none.ends_with(",,,\n")) << none;
}

// An undefined SHmax (vertical sigma 1, R = 0) and a value that is not finite
// leave their fields empty.
TEST(SummaryCsv, UndefinedValuesAreEmpty) {
  RunResult run = completedRun();
  setAxes(*run.stage3, {0.0f, 30.0f, 120.0f}, {90.0f, 0.0f, 0.0f},
          {0.6666667f, -0.33333334f, -0.33333334f});
  run.stage3->ratio = std::nanf("");
  run.errors.reset();
  run.findings = findingsOf(run, *run.stage3, "four-stage search", 0.0077, std::nan(""));
  EXPECT_EQ(output::summaryCsvRow(run, "n.dat"),
            "n.dat,\"SITE \xC3\x89T\xC3\x89, 3 MESURES\",4,3,2,0,90,30,0,120,0,,,normal,,2,ok,,,,,,,,,,,,,,,,,,,,,,\n");
}

// With the data separated into phases: the site's record (the number of
// phases, no phase id), then one per phase with its tensor, members and
// confidence, and the site's other columns.
TEST(SummaryCsv, OneMoreRecordPerPhase) {
  RunResult run = completedRun();
  PhaseSeparation s;
  s.chosenK = 2;
  for (int id = 1; id <= 2; ++id) {
    StressPhase p;
    p.id = id;
    p.tensor = *run.stage3;
    p.tensor.ratio = id == 1 ? 0.25f : 0.75f;
    p.members = 4 - id;
    p.meanDeviationDeg = 1.5;
    p.regimeAscii = "normal";
    if (id == 1) {
      Confidence c;
      c.method = "linearised";
      p.confidence = c;
    }
    s.phases.push_back(p);
  }
  run.phases = s;
  // The tilt test of the site, on each of its records.
  TiltTest t;
  t.misfitBefore = 0.5;
  t.misfitAfter = 0.125;
  t.better = "after";
  run.tilt = t;
  // The records, each split into its fields (the title is the only quoted one).
  std::vector<std::vector<std::string>> records;
  const std::string rows = output::summaryCsvRow(run, "a.dat");
  for (std::size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : rows.substr(at, end - at)) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) fields.emplace_back();
      else fields.back() += c;
    }
    records.push_back(fields);
  }
  ASSERT_EQ(records.size(), 3u) << rows;
  const std::vector<std::string> header = records.front();
  for (const auto& r : records) ASSERT_EQ(r.size(), 39u) << rows;
  EXPECT_EQ(records[0][34], "2");
  EXPECT_EQ(records[0][35], "");
  for (const auto& r : records) EXPECT_EQ((std::vector<std::string>(r.begin() + 36, r.end())),
                                          (std::vector<std::string>{"after", "0.5", "0.125"}));
  for (std::size_t id = 1; id <= 2; ++id) {
    const std::vector<std::string>& r = records[id];
    // The site's columns, the phase's own.
    for (const std::size_t same : {0, 1, 2, 3, 15, 16, 17, 18}) EXPECT_EQ(r[same], header[same]) << same;
    EXPECT_EQ(r[4], id == 1 ? "3" : "2");  // data_kept: its members
    EXPECT_EQ(r[11], id == 1 ? "0.25" : "0.75");
    EXPECT_EQ(r[12], "1.5");
    EXPECT_EQ(r[13], "normal");
    EXPECT_EQ(r[23], id == 1 ? "linearised" : "");
    EXPECT_EQ(r[34], "2");
    EXPECT_EQ(r[35], std::to_string(id));
  }
}

}  // namespace

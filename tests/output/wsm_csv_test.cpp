// The World Stress Map's records of a batch against rows worked by hand.
#include "output/wsm_csv.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/run_result.hpp"

using namespace output;

namespace {

struct Site {
  const char* id;
  std::optional<double> latitude, longitude;
  std::optional<double> shmax;
  const char* regime;
  int kept, left;  // data kept in the misfit, and left out of it
  const char* row;
};

RunResult runOf(const Site& s) {
  RunResult r;
  r.stage3 = TensorBlock{};
  r.inputs.latitude = s.latitude;
  r.inputs.longitude = s.longitude;
  r.inputs.x = 1200.0;  // a local position is not a geographic one
  r.inputs.y = -40.0;
  Findings f;
  f.regimeCode = s.regime;
  f.shmaxAzimuth = s.shmax;
  if (!s.shmax) f.shmaxUndetermined = "sigma1 near vertical and R near 0";
  for (int i = 0; i < s.kept + s.left; ++i) {
    DatumFinding d;
    d.kept = i < s.kept;
    f.data.push_back(d);
  }
  r.findings = f;
  return r;
}

}  // namespace

TEST(WsmCsv, RowsWorkedByHand) {
  const Site sites[] = {
      {"site-a", 43.6, 3.88, 70.4, "NF", 24, 6, "site-a,43.6,3.88,70,GFI,NF,24\n"},
      // East of 180 written west of Greenwich; 179.6 is the line of 0.
      {"b", 12.5, 350.1, 179.6, "TF", 3, 0, "b,12.5,-9.9,0,GFI,TF,3\n"},
      {"c, north", -33.25, 151.0, std::nullopt, "U", 5, 1, "\"c, north\",-33.25,151,,GFI,U,5\n"},
      {"d", std::nullopt, std::nullopt, 45.0, "SS", 8, 2, "d,,,45,GFI,SS,8\n"},
      {"e", -1e-7, -190.0, 89.5, "NS", 10, 0, "e,0,170,90,GFI,NS,10\n"},
      {"f", 0.5, 180.0, 0.2, "TS", 12, 0, "f,0.5,-180,0,GFI,TS,12\n"},
      // A latitude without its longitude is no position.
      {"g", 10.0, std::nullopt, 12.0, "NF", 9, 0, "g,,,12,GFI,NF,9\n"},
  };
  for (const Site& s : sites) {
    const auto record = wsmRecord(runOf(s), s.id);
    ASSERT_TRUE(record) << s.id;
    EXPECT_EQ(wsmCsvRow(*record), s.row) << s.id;
  }
  EXPECT_EQ(wsmCsvHeader(), "ID,LAT,LON,AZI,TYPE,REGIME,NUMBER\n");
}

TEST(WsmCsv, NoRecordWithoutAnAnswer) {
  RunResult failed = runOf({"x", 1.0, 2.0, 3.0, "NF", 5, 0, ""});
  failed.stage3.reset();
  failed.exitStatus = 1;
  EXPECT_FALSE(wsmRecord(failed, "x"));
  RunResult noFindings = runOf({"y", 1.0, 2.0, 3.0, "NF", 5, 0, ""});
  noFindings.findings.reset();
  EXPECT_FALSE(wsmRecord(noFindings, "y"));
}

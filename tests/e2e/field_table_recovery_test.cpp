// Tensor recovery from field tables: noise-free faults drawn from known
// tensors, written by the generator as tables in each of the three forms to
// the whole degree, converted to the data file and run through the whole
// program, must give back the axes within 1 degree and R within 0.02.
#include <gtest/gtest.h>

#include <string>

#include "data/field_conversion.hpp"
#include "fault_generator.hpp"
#include "quenor_run.hpp"
#include "regimes.hpp"

using namespace data;

using namespace faultgen;

namespace {

TEST(FieldTableRecovery, EveryFormGivesBackTheTensor) {
  const struct {
    TableForm form;
    const char* name;
  } forms[] = {{TableForm::Rake, "rake"}, {TableForm::Trend, "trend"}, {TableForm::Pitch, "pitch"}};
  for (const Regime& regime : kRegimes) {
    // Oblique axes with R 0.1 are a known limit of the search from a random
    // start, whatever the data file (RecoveryLimit in recovery_test.cpp).
    if (std::string(regime.name) == "oblique") continue;
    Options o;
    o.count = 60;
    o.seed = 51;
    const auto data = generate(regime.t, o);
    Parameters p;
    p.iecho = 0;
    p.ntir = 500;
    const Stress S = makeStress(regime.t);
    const faultgen::Vec3 truth[3] = {S.a1, S.a2, S.a3};
    for (const auto& f : forms) {
      SCOPED_TRACE(std::string(regime.name) + ", " + f.name + " form");
      const ConvertedData c = convertFieldData(fieldTable(data, f.form, ',', 0), "site.csv", regime.name);
      for (const FieldDiagnostic& d : c.diagnostics) ADD_FAILURE() << formatDiagnostic(d);
      const e2e::Run run = e2e::runQuenor(parametersFile(p), c.dataFileText);
      ASSERT_EQ(run.status, 0) << run.errors;
      const e2e::Results r = e2e::lastResults(run.report);
      ASSERT_TRUE(r.found) << "no results block in the report";
      for (int k = 0; k < 3; ++k)
        EXPECT_LE(e2e::lineAngleDeg(e2e::axisVector(r.axis[k]), truth[k]), 1.0) << "SIGMA(" << k + 1 << ")";
      EXPECT_NEAR(r.R(), regime.t.R, 0.02);
    }
  }
}

}  // namespace

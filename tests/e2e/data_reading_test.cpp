// The program's data-file reader against synthetic data: every kept datum's
// normal and slip vector must be the plane and the resolved shear of the
// tensor the data were drawn from, to the whole-degree rounding of the fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/fault_data.hpp"
#include "fault_generator.hpp"
#include "regimes.hpp"
#include "layout/io.hpp"
#include "context/run_context.hpp"

using namespace data;

using namespace faultgen;

TEST(DataReaderOnSyntheticData, SlipVectorsAreTheResolvedShear) {
  const std::string path = "faultgen_reading.dat";
  for (const Regime& c : kRegimes) {
    Options o;
    o.count = 300;
    o.seed = 21;
    o.minDip = 5;
    o.maxDip = 90;  // vertical planes included
    const auto data = generate(c.t, o);
    ASSERT_TRUE(writeFile(path, dataFile(c.name, data)));

    RunContext run;
    run.EEETC.ISEL = 1;
    run.EEETC.IECHO = 0;
    ASSERT_TRUE(run.io.open(DATA_UNIT, path, layout::Status::Old));
    GEOLOG(run);
    run.io.close(DATA_UNIT);
    const auto& TIR = run.TIR;
    ASSERT_EQ(TIR.NDATA, 300) << c.name;

    const Stress S = makeStress(c.t);
    for (int k = 1; k <= TIR.NDATA; ++k) {
      const FaultDatum& d = data[static_cast<std::size_t>(k - 1)];
      faultgen::Vec3 n{TIR.NORMAL(k, 1), TIR.NORMAL(k, 2), TIR.NORMAL(k, 3)};
      faultgen::Vec3 s{TIR.STRIE(k, 1), TIR.STRIE(k, 2), TIR.STRIE(k, 3)};
      SCOPED_TRACE(std::string(c.name) + ": " + dataRecord(d));
      EXPECT_EQ(run.MODI1.NUM(k), d.number);
      // A vertical plane may take either horizontal normal; the shear the
      // slip is compared with is that of the normal the reader chose.
      double off = angleDeg(n, d.normal);
      if (d.dip == 90 && off > 90) off = 180 - off;
      EXPECT_LT(off, 0.01);
      EXPECT_LE(angleDeg(s, slipDirection(S, n)), 0.51);
    }
  }
  std::remove(path.c_str());
}

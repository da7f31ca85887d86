// Back-tilting by the bedding: the rotation itself, exact in double
// precision, and a synthetic site tilted with its beds then back-tilted
// through the data file, whose whole degrees bound how well it comes back.
#include "data/back_tilt.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../e2e/fault_generator.hpp"
#include "data/datum_vectors.hpp"
#include "data/field_faults.hpp"
#include "data/fixed_columns_writer.hpp"
#include "shared/vectors.hpp"

namespace {

using space::V3;

double distance(const V3& a, const V3& b) {
  const V3 d = a - b;
  return std::sqrt(space::dot(d, d));
}

const data::Bedding BEDS[] = {
    {90, 30, false}, {0, 0, false}, {215, 89, false}, {330, 90, false}, {45, 60, true}, {170, 12, true},
};

TEST(BackTilt, TiltingThenBackTiltingIsTheIdentityAndTheBedComesHorizontal) {
  faultgen::Random random(7);
  for (const data::Bedding& b : BEDS) {
    SCOPED_TRACE(::testing::Message() << b.dipDirection << "/" << b.dip << (b.overturned ? " overturned" : ""));
    for (int i = 0; i < 200; ++i) {
      const V3 v{random.uniform() * 2 - 1, random.uniform() * 2 - 1, random.uniform() * 2 - 1};
      EXPECT_LT(distance(data::tilt(data::backTilt(v, b), b), v), 1e-12);
      EXPECT_LT(distance(data::backTilt(data::tilt(v, b), b), v), 1e-12);
      EXPECT_NEAR(std::sqrt(space::dot(data::backTilt(v, b), data::backTilt(v, b))), std::sqrt(space::dot(v, v)),
                  1e-12);
    }
    // The bed's way-up (its upper pole, leaning toward its dip direction;
    // downward when overturned) comes vertical, up; its strike stays.
    const V3 pole = -1.0 * space::lineVector(b.dipDirection + 180.0, 90.0 - b.dip);  // the lower pole turned up
    const V3 wayUp = b.overturned ? -1.0 * pole : pole;
    EXPECT_LT(distance(data::backTilt(wayUp, b), {0, 0, 1}), 1e-12);
    const V3 strike = space::lineVector(b.dipDirection - 90.0, 0.0);
    EXPECT_LT(distance(data::backTilt(strike, b), strike), 1e-12);
  }
}

TEST(BackTilt, BeddingIsDipDirectionSlashDip) {
  const auto b = data::parseBedding("090/30");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->dipDirection, 90);
  EXPECT_EQ(b->dip, 30);
  EXPECT_FALSE(b->overturned);
  ASSERT_TRUE(data::parseBedding("360/12.5"));
  EXPECT_EQ(data::parseBedding("360/12.5")->dipDirection, 0);
  for (const char* bad : {"", "090", "090/", "/30", "400/30", "090/95", "090/-5", "a/b", "090/30/1", "90 /30"}) {
    EXPECT_FALSE(data::parseBedding(bad)) << bad;
  }
}

// A site from a known tensor, its rock tilted with the beds and written in
// whole degrees as it would be measured, then back-tilted through the data
// file: planes and slips come back within the two roundings to whole
// degrees (about a degree each), and fit the tensor again.
TEST(BackTilt, ATiltedSiteBackTiltedFitsItsTensorAgain) {
  const faultgen::Tensor tensor{{20, 70}, {200, 20}, 0.4};
  const faultgen::Stress stress = faultgen::makeStress(tensor);
  faultgen::Options o;
  o.count = 30;
  o.seed = 3;
  o.minDip = 20;
  o.maxDip = 80;
  const std::vector<faultgen::FaultDatum> site = faultgen::generate(tensor, o);
  for (const data::Bedding& b : {data::Bedding{90, 40, false}, data::Bedding{300, 55, true}}) {
    SCOPED_TRACE(::testing::Message() << b.dipDirection << "/" << b.dip << (b.overturned ? " overturned" : ""));
    std::vector<data::DataRecord> tilted;
    for (const faultgen::FaultDatum& d : site) {
      V3 n = data::tilt({d.normal.x, d.normal.y, d.normal.z}, b), s = data::tilt({d.slip.x, d.slip.y, d.slip.z}, b);
      if (n.z > 0) {
        n = -1.0 * n;
        s = -1.0 * s;
      }
      data::FieldFault f;
      f.number = d.number;
      f.normal = n;
      f.slip = s;
      f.dip = 90.0 - data::field::plungeOf(n);
      f.dipDirection = data::field::trendOf({-n.x, -n.y, 0.0});
      tilted.push_back(data::writeFaultRecord(f).record);
    }
    const std::string file = data::fixedColumnsFile("tilted site", tilted);
    const std::string back = data::backTiltDataFile(file, b);
    // The title and the end record stay; every record is rewritten.
    EXPECT_EQ(back.substr(0, back.find('\n')), "tilted site");
    EXPECT_EQ(back.substr(back.rfind('\n', back.size() - 2) + 1), file.substr(file.rfind('\n', file.size() - 2) + 1));
    std::vector<std::string> lines;
    for (std::size_t p = back.find('\n') + 1, q; (q = back.find('\n', p)) != std::string::npos; p = q + 1) {
      lines.push_back(back.substr(p, q - p));
    }
    ASSERT_EQ(lines.size(), site.size() + 1);
    double worstTilted = 0, worstBack = 0;
    for (std::size_t i = 0; i < site.size(); ++i) {
      const data::DataRecord r = data::recordOfLine(lines[i]);
      EXPECT_EQ(r.NUM, site[i].number);
      Vec3 N, S;
      data::convertDatum(r, N, S);
      const faultgen::Vec3 n{N(1), N(2), N(3)}, s{S(1), S(2), S(3)};
      EXPECT_LT(faultgen::angleDeg(n, site[i].normal), 2.5) << "datum " << site[i].number;
      EXPECT_LT(faultgen::angleDeg(s, site[i].slip), 3.5) << "datum " << site[i].number;
      worstBack = std::max(worstBack, faultgen::angleDeg(s, faultgen::slipDirection(stress, n)));
      Vec3 TN, TS;
      data::convertDatum(tilted[i], TN, TS);
      const faultgen::Vec3 tn{TN(1), TN(2), TN(3)}, ts{TS(1), TS(2), TS(3)};
      worstTilted = std::max(worstTilted, faultgen::angleDeg(ts, faultgen::slipDirection(stress, tn)));
    }
    EXPECT_LT(worstBack, 5.0);
    EXPECT_GT(worstTilted, 20.0);
  }
}

// A bedding for each record: each record turned as the site's bedding would
// turn it, a record without one (nothing there, or past the list) kept as
// written, the title and the end record kept.
TEST(BackTilt, EachRecordByItsOwnBedding) {
  faultgen::Options o;
  o.count = 4;
  o.seed = 5;
  const std::string file =
      faultgen::dataFile("fold", faultgen::generate({{20, 70}, {200, 20}, 0.4}, o));
  const data::Bedding west{270, 40, false}, east{90, 65, true};
  const auto linesOf = [](const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t p = 0, q; (q = text.find('\n', p)) != std::string::npos; p = q + 1)
      lines.push_back(text.substr(p, q - p));
    return lines;
  };
  const std::vector<std::string> measured = linesOf(file), byWest = linesOf(data::backTiltDataFile(file, west)),
                                 byEast = linesOf(data::backTiltDataFile(file, east)),
                                 each = linesOf(data::backTiltDataFile(file, {west, std::nullopt, east}));
  ASSERT_EQ(each.size(), 6u);
  EXPECT_EQ(each[0], measured[0]);
  EXPECT_EQ(each[1], byWest[1]);
  EXPECT_NE(each[1], measured[1]);
  EXPECT_EQ(each[2], measured[2]);
  EXPECT_EQ(each[3], byEast[3]);
  EXPECT_EQ(each[4], measured[4]);
  EXPECT_EQ(each[5], measured[5]);
}

}  // namespace

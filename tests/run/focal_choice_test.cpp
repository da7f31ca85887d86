// The two nodal planes of a focal mechanism, the choice of its fault plane,
// and the table the run then reads.
#include <gtest/gtest.h>

#include <cmath>

#include "data/focal_table.hpp"
#include "run/focal_choice.hpp"
#include "verify/stress_state.hpp"

namespace {

// Textbook pairs of nodal planes, each the other's auxiliary plane.
TEST(FocalChoice, TheOtherNodalPlaneOfTextbookMechanisms) {
  const struct {
    data::NodalPlane given, other;
  } cases[] = {
      {{0, 45, 90}, {180, 45, 90}},     // pure thrust
      {{0, 60, -90}, {180, 30, -90}},   // pure normal
      {{0, 90, 0}, {270, 90, 180}},     // left-lateral on a north-south plane
      {{30, 50, 40}, {271.659, 60.501, 132.394}},  // oblique: cos dip2 = sin dip1 sin rake1
  };
  for (const auto& c : cases) {
    const data::NodalPlane a = run::auxiliaryPlane(c.given);
    EXPECT_NEAR(a.strike, c.other.strike, 0.01) << c.given.strike << "/" << c.given.dip << "/" << c.given.rake;
    EXPECT_NEAR(a.dip, c.other.dip, 0.01);
    EXPECT_NEAR(a.rake, c.other.rake, 0.01);
    // Normal and slip exchanged: the same double couple.
    const verify::SlipDatum p = run::slipDatumOf(c.given), q = run::slipDatumOf(a);
    EXPECT_NEAR(std::abs(verify::dot(p.normal, q.slip)), 1.0, 1e-9);
    EXPECT_NEAR(std::abs(verify::dot(p.slip, q.normal)), 1.0, 1e-9);
    const data::NodalPlane back = run::auxiliaryPlane(a);
    EXPECT_NEAR(std::remainder(back.strike - c.given.strike, 360.0), 0.0, 1e-9);
    EXPECT_NEAR(back.dip, c.given.dip, 1e-9);
    EXPECT_NEAR(std::remainder(back.rake - c.given.rake, 360.0), 0.0, 1e-9);
  }
}

// The rewritten table keeps every other field and every row on its line, in
// the table's delimiter and decimal mark.
TEST(FocalChoice, TheTableOfChosenPlanesKeepsItsLinesAndFields) {
  const std::string text = "# catalogue\nid;strike;dip;rake;note\nE1;10,5;45;90;\"a;b\"\n\nE2;20;60;-90;x\n";
  const data::FocalTable t = data::readFocalTable(text, "events.csv");
  ASSERT_TRUE(t.errors.empty()) << t.errors.front();
  ASSERT_EQ(t.events.size(), 2u);
  EXPECT_EQ(t.events[0].given.strike, 10.5);
  const std::string out = data::rewriteFocalTable(t, {t.events[0].given, run::auxiliaryPlane(t.events[1].given)});
  EXPECT_EQ(out, "\nid;strike;dip;rake;note\nE1;10,5000;45,0000;90,0000;\"a;b\"\n\nE2;200,0000;30,0000;-90,0000;x\n");
}

}  // namespace

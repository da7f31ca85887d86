// The equal-area net by numbers: projected lines, great circles, slip marks
// and tangent lineations of planes whose answer is known.
#include "graphics/stereonet.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace graphics;

namespace {

// The line a point of the net stands for, from the equal-area radius
// r = sqrt(2) sin(theta/2), theta the angle from the downward vertical:
//   z = r^2 - 1, horizontal part of length sqrt(1 - z^2) toward the point.
V3 backProject(P2 p) {
  const double r = std::hypot(p.x, p.y);
  const double z = r * r - 1;
  const double h = std::sqrt(std::max(0.0, 1 - z * z));
  if (r == 0) return {0, 0, -1};
  return {h * p.x / r, h * p.y / r, z};
}

V3 downNormal(double dipDirection, double dip) {
  // The downward normal leans away from the dip direction.
  return {-std::sin(dip * kDeg) * std::sin(dipDirection * kDeg),
          -std::sin(dip * kDeg) * std::cos(dipDirection * kDeg), -std::cos(dip * kDeg)};
}

}  // namespace

TEST(Projection, KnownLines) {
  const double r45 = std::sqrt(2.0) * std::sin(22.5 * kDeg);
  const double r30 = std::sqrt(2.0) * std::sin(30 * kDeg);
  const struct {
    double trend, plunge, x, y;
  } cases[] = {
      {0, 90, 0, 0},                                 // vertical: centre
      {123, 90, 0, 0},                               // trend of a vertical line does not matter
      {0, 0, 0, 1},                                  // horizontal north: top of the primitive
      {90, 0, 1, 0},                                 // horizontal east: right
      {180, 45, 0, -r45},                            // 45 degrees: sqrt(2) sin 22.5
      {270, 45, -r45, 0},
      {225, 30, -r30 * std::sqrt(0.5), -r30 * std::sqrt(0.5)},
  };
  for (const auto& c : cases) {
    const P2 p = projectLine(c.trend, c.plunge);
    EXPECT_NEAR(p.x, c.x, 1e-12) << c.trend << "/" << c.plunge;
    EXPECT_NEAR(p.y, c.y, 1e-12) << c.trend << "/" << c.plunge;
  }
  // Either end of a line projects to the same point; length does not matter.
  const V3 v = lineVector(40, 25);
  const P2 a = projectVector(v);
  const P2 b = projectVector({-3 * v.x, -3 * v.y, -3 * v.z});
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
}

TEST(Projection, LineOfIsTheInverseOfLineVector) {
  for (double t : {0.0, 17.0, 90.0, 181.5, 359.0}) {
    for (double p : {0.5, 30.0, 89.0}) {
      const Line l = lineOf(lineVector(t, p));
      EXPECT_NEAR(l.trend, t, 1e-9);
      EXPECT_NEAR(l.plunge, p, 1e-9);
    }
  }
  // The upper end gives the lower end's trend.
  const Line up = lineOf({0, -std::cos(30 * kDeg), std::sin(30 * kDeg)});
  EXPECT_NEAR(up.trend, 0, 1e-9);
  EXPECT_NEAR(up.plunge, 30, 1e-9);
}

TEST(GreatCircle, EveryPointIsAtNinetyDegreesFromThePole) {
  const struct {
    double dipDirection, dip;
  } planes[] = {{90, 60}, {0, 10}, {213, 45}, {300, 89.9}, {135, 90}};
  for (const auto& pl : planes) {
    const V3 n = downNormal(pl.dipDirection, pl.dip);
    const auto pts = greatCircle(n, 90);
    ASSERT_EQ(pts.size(), 91u);
    for (const P2& p : pts) {
      EXPECT_LE(std::hypot(p.x, p.y), 1 + 1e-12);
      EXPECT_NEAR(dot(backProject(p), n), 0, 1e-9) << pl.dipDirection << "/" << pl.dip;
    }
    // Ends on the primitive (the strike line), middle on the dip line.
    EXPECT_NEAR(std::hypot(pts.front().x, pts.front().y), 1, 1e-12);
    EXPECT_NEAR(std::hypot(pts.back().x, pts.back().y), 1, 1e-12);
    const P2 mid = projectLine(pl.dipDirection, pl.dip);
    EXPECT_NEAR(pts[45].x, mid.x, 1e-9);
    EXPECT_NEAR(pts[45].y, mid.y, 1e-9);
  }
  // A horizontal plane is the primitive, all round.
  const auto flat = greatCircle({0, 0, -1}, 90);
  ASSERT_EQ(flat.size(), 181u);
  for (const P2& p : flat) EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-12);
  EXPECT_NEAR(flat.front().x, flat.back().x, 1e-12);
  EXPECT_NEAR(flat.front().y, flat.back().y, 1e-12);
}

TEST(SlipMark, DipSlipArrowsPointDownDipOutwardOrUpDipInward) {
  // Plane dipping 60 toward east; down-dip line 090/60.
  const V3 n = downNormal(90, 60);
  const V3 downDip = lineVector(90, 60);
  const P2 at = projectLine(90, 60);

  const SlipMark normal = slipMark(n, downDip);
  EXPECT_EQ(normal.sense, SlipSense::Outward);
  EXPECT_NEAR(normal.at.x, at.x, 1e-12);
  EXPECT_NEAR(normal.at.y, at.y, 1e-12);
  EXPECT_NEAR(normal.direction.x, 1, 1e-12);  // east, away from the centre
  EXPECT_NEAR(normal.direction.y, 0, 1e-12);
  EXPECT_NEAR(normal.pitch, 90, 1e-9);

  const SlipMark reverse = slipMark(n, {-downDip.x, -downDip.y, -downDip.z});
  EXPECT_EQ(reverse.sense, SlipSense::Inward);
  EXPECT_NEAR(reverse.at.x, at.x, 1e-12);  // same striation point
  EXPECT_NEAR(reverse.direction.x, -1, 1e-12);

  // Oblique normal slip at pitch 60 from the north end: arrow along the
  // striation's trend, outward.
  const V3 north{0, 1, 0};
  const V3 s{std::cos(60 * kDeg) * north.x + std::sin(60 * kDeg) * downDip.x,
             std::cos(60 * kDeg) * north.y + std::sin(60 * kDeg) * downDip.y,
             std::sin(60 * kDeg) * downDip.z};
  const SlipMark oblique = slipMark(n, s);
  EXPECT_EQ(oblique.sense, SlipSense::Outward);
  EXPECT_NEAR(oblique.pitch, 60, 1e-9);
  const Line l = lineOf(s);
  EXPECT_NEAR(oblique.direction.x, std::sin(l.trend * kDeg), 1e-9);
  EXPECT_NEAR(oblique.direction.y, std::cos(l.trend * kDeg), 1e-9);
}

TEST(SlipMark, StrikeSlipGetsTheSenseOfTheFarBlock) {
  // Vertical plane striking north, normal toward west: the east block is the
  // "hanging wall". East block moving south is dextral, north sinistral.
  const V3 n{-1, 0, 0};
  const SlipMark dextral = slipMark(n, {0, -1, 0});
  EXPECT_EQ(dextral.sense, SlipSense::Dextral);
  EXPECT_NEAR(std::fabs(dextral.direction.y), 1, 1e-9);  // along the trace
  EXPECT_NEAR(dextral.at.y, -1, 1e-12);
  EXPECT_EQ(slipMark(n, {0, 1, 0}).sense, SlipSense::Sinistral);
  // Same fault described from the other side (normal toward east, the west
  // block moving north): still dextral.
  EXPECT_EQ(slipMark({1, 0, 0}, {0, 1, 0}).sense, SlipSense::Dextral);

  // Pitch decides between the two marks: 30 is strike slip, 50 dip slip.
  const V3 n60 = downNormal(90, 60), dd = lineVector(90, 60);
  for (const auto& [pitch, strikeSlip] : {std::pair{30.0, true}, std::pair{50.0, false}}) {
    const V3 s{0, -std::cos(pitch * kDeg), 0};
    const V3 v{s.x + std::sin(pitch * kDeg) * dd.x, s.y, std::sin(pitch * kDeg) * dd.z};
    const SlipMark m = slipMark(n60, v);
    EXPECT_EQ(m.sense == SlipSense::Dextral || m.sense == SlipSense::Sinistral, strikeSlip) << pitch;
    EXPECT_NEAR(m.pitch, pitch, 1e-9);
  }
}

TEST(TangentLineation, PoleMovesWithTheHangingWallSlip) {
  // Normal fault dipping 60 east: pole 270/30, carried toward the centre.
  const V3 n = downNormal(90, 60);
  const V3 downDip = lineVector(90, 60);
  const TangentLineation normal = tangentLineation(n, downDip);
  const P2 pole = projectLine(270, 30);
  EXPECT_NEAR(normal.pole.x, pole.x, 1e-12);
  EXPECT_NEAR(normal.pole.y, pole.y, 1e-12);
  EXPECT_NEAR(normal.direction.x, 1, 1e-12);
  EXPECT_NEAR(normal.direction.y, 0, 1e-12);
  // Reverse: toward the primitive.
  EXPECT_NEAR(tangentLineation(n, {-downDip.x, -downDip.y, -downDip.z}).direction.x, -1, 1e-12);

  // Any plane: the direction of a finite difference of the projection.
  const V3 m = unit({0.3, -0.5, -0.8});
  const V3 s = unit(cross(m, {0.2, 0.9, 0.1}));
  const TangentLineation t = tangentLineation(m, s);
  const double e = 1e-6;
  const P2 a = projectVector({m.x + e * s.x, m.y + e * s.y, m.z + e * s.z});
  const P2 b = projectVector({m.x - e * s.x, m.y - e * s.y, m.z - e * s.z});
  const double l = std::hypot(a.x - b.x, a.y - b.y);
  EXPECT_NEAR(t.direction.x, (a.x - b.x) / l, 1e-6);
  EXPECT_NEAR(t.direction.y, (a.y - b.y) / l, 1e-6);
}

TEST(SchmidtGrid, TenDegreeLinesInsideThePrimitive) {
  const auto grid = schmidtGrid(10, 36);
  EXPECT_EQ(grid.size(), 34u);  // 17 great and 17 small circles
  for (const auto& line : grid) {
    for (const P2& p : line) EXPECT_LE(std::hypot(p.x, p.y), 1 + 1e-12);
  }
  // The great circle dipping 30 east crosses the east-west diameter at 090/30.
  const P2 at = projectLine(90, 30);
  EXPECT_NEAR(grid[4][18].x, at.x, 1e-12);
  EXPECT_NEAR(grid[4][18].y, at.y, 1e-12);
}

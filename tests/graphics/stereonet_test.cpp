// The equal-area net by numbers: projected lines, great circles, slip marks
// and tangent lineations of planes whose answer is known.
#include "graphics/stereonet.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "data/datum_vectors.hpp"
#include "graphics/label_room.hpp"
#include "graphics/net_marks.hpp"
#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "result_fixture.hpp"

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

// A record of the data file turned into vectors as the program turns it:
// the downward normal of the plane and the slip of the hanging wall.
struct ReadDatum {
  V3 n, s;
};
ReadDatum readRecord(int strike, int dip, char dipQuadrant, int pitch, char pitchQuadrant, int azimuth,
                     char sense) {
  data::DataRecord r;
  r.DIR = strike;
  r.PEND = dip;
  r.QPEND = std::string(1, dipQuadrant);
  r.PITCH = pitch;
  r.QPITCH = std::string(1, pitchQuadrant);
  r.AZST = azimuth;
  r.SENS = std::string(1, sense);
  Vec3 n{}, s{};
  data::convertDatum(r, n, s);
  return {{n(1), n(2), n(3)}, {s(1), s(2), s(3)}};
}

// The polylines of an SVG path "Mx,yLx,y...Mx,y...", each "Z" dropped.
std::vector<std::vector<P2>> subpaths(const std::string& d) {
  std::vector<std::vector<P2>> out;
  for (std::size_t i = 0; i < d.size();) {
    const char c = d[i];
    if (c != 'M' && c != 'L') {
      ++i;
      continue;
    }
    P2 p;
    int used = 0;
    if (std::sscanf(d.c_str() + i + 1, "%lf,%lf%n", &p.x, &p.y, &used) != 2) break;
    if (c == 'M') out.emplace_back();
    out.back().push_back(p);
    i += 1 + static_cast<std::size_t>(used);
  }
  return out;
}

std::string attribute(const std::string& svg, std::size_t from, const std::string& name) {
  const std::size_t a = svg.find(" " + name + "=\"", from);
  if (a == std::string::npos) return "";
  const std::size_t b = a + name.size() + 3;
  return svg.substr(b, svg.find('"', b) - b);
}

// The slip mark of the one datum of a stereonet as drawn: its path, whether
// it is a pair of half-arrows, and the primitive's centre and radius to read
// screen points back onto the net.
struct DrawnMark {
  std::vector<std::vector<P2>> paths;
  bool half = false;
  double cx = 0, cy = 0, R = 0;
  P2 onNet(P2 screen) const { return {(screen.x - cx) / R, (cy - screen.y) / R}; }
  static P2 mapDirection(P2 from, P2 to) { return {to.x - from.x, from.y - to.y}; }
};

DrawnMark drawnMark(const ReadDatum& d) {
  static const RunResult base = graphics_test::makeResult(graphics_test::normalExample());
  RunResult r = base;
  r.data.resize(1);
  r.findings->data.resize(1);
  const float n[3] = {static_cast<float>(d.n.x), static_cast<float>(d.n.y), static_cast<float>(d.n.z)};
  const float s[3] = {static_cast<float>(d.s.x), static_cast<float>(d.s.y), static_cast<float>(d.s.z)};
  std::copy(n, n + 3, r.data[0].normal);
  std::copy(s, s + 3, r.data[0].slip);
  const std::string svg = stereonetSvg(r);
  DrawnMark m;
  const std::size_t prim = svg.find("<circle class=\"prim\"");
  m.cx = std::stod(attribute(svg, prim, "cx"));
  m.cy = std::stod(attribute(svg, prim, "cy"));
  m.R = std::stod(attribute(svg, prim, "r"));
  const std::size_t slip = svg.find("<path class=\"slip");
  m.half = attribute(svg, slip, "class") == "slip half";
  m.paths = subpaths(attribute(svg, slip, "d"));
  return m;
}

P2 unit2(P2 p) {
  const double l = std::hypot(p.x, p.y);
  return {p.x / l, p.y / l};
}

// Angle between two directions of the net, degrees; between the lines they
// lie along when 'eitherWay'.
double angleDeg(P2 a, P2 b, bool eitherWay) {
  a = unit2(a), b = unit2(b);
  const double c = a.x * b.x + a.y * b.y;
  return std::acos(std::clamp(eitherWay ? std::fabs(c) : c, -1.0, 1.0)) / kDeg;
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

namespace {

// The point at U of the cubic Bezier curve A, B, C, D.
P2 bezierAt(const P2& a, const P2& b, const P2& c, const P2& d, double u) {
  const double v = 1 - u;
  const double ka = v * v * v, kb = 3 * v * v * u, kc = 3 * v * u * u, kd = u * u * u;
  return {ka * a.x + kb * b.x + kc * c.x + kd * d.x, ka * a.y + kb * b.y + kc * c.y + kd * d.y};
}

// Distance from P to the polyline LINE, its chords FROM .. TO.
double distanceTo(const std::vector<P2>& line, std::size_t from, std::size_t to, P2 p) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = std::max<std::size_t>(from, 1); i <= std::min(to, line.size() - 1); ++i) {
    const P2 a = line[i - 1], b = line[i];
    const double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
    const double u = l2 == 0 ? 0 : std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / l2, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - u * ex, p.y - a.y - u * ey));
  }
  return best;
}

}  // namespace

// The Bezier curves of a great circle, measured against the circle itself
// (its points every 0.05 degrees, whose chords sag by less than 1e-4 px) on
// a primitive of 200 px: for every dip, from the horizontal to the vertical,
// no point of the curves strays 0.04 px from it. A plane that dips at all
// runs from one end of its strike line to the other; a horizontal one is
// the whole primitive, closed.
TEST(GreatCircle, BezierCurvesFollowTheCircle) {
  const double R = 200;
  const struct {
    double dipDirection, dip;
  } planes[] = {{0, 0},  {0, 0.001}, {37, 1},  {90, 10},   {200, 25}, {0, 45},
                {300, 60}, {135, 75}, {250, 85}, {10, 89.9}, {135, 90}};
  double worst = 0;
  std::vector<P2> curve;
  for (const auto& pl : planes) {
    SCOPED_TRACE(std::to_string(pl.dipDirection) + "/" + std::to_string(pl.dip));
    const V3 n = downNormal(pl.dipDirection, pl.dip);
    const bool flat = pl.dip == 0;
    EXPECT_EQ(greatCircleCurve(n, curve), flat);
    ASSERT_EQ(curve.size(), flat ? 37u : 19u);
    std::vector<P2> circle = greatCircle(n, 3600);
    for (P2& p : circle) p = {R * p.x, R * p.y};
    // Curve j against the circle's points of 30 j - 6 .. 30 (j + 1) + 6 degrees.
    for (std::size_t i = 0; i + 3 < curve.size(); i += 3) {
      const std::size_t from = i / 3 * 600, to = from + 600;
      for (int k = 0; k <= 32; ++k) {
        const P2 b = bezierAt(curve[i], curve[i + 1], curve[i + 2], curve[i + 3], k / 32.0);
        worst = std::max(worst, distanceTo(circle, from < 120 ? 0 : from - 120, to + 120, {R * b.x, R * b.y}));
      }
    }
    // The ends: the strike line's, or the same point of the primitive.
    const P2 a = curve.front(), z = curve.back();
    EXPECT_NEAR(std::hypot(a.x, a.y), 1, 1e-12);
    EXPECT_NEAR(a.x, flat ? z.x : -z.x, 1e-12);
    EXPECT_NEAR(a.y, flat ? z.y : -z.y, 1e-12);
    EXPECT_NEAR(a.x * n.x + a.y * n.y, 0, 1e-12);
  }
  EXPECT_LT(worst, 0.04);
}

// A cone about an axis: every point of its curve is the half-angle from the
// axis (as lines); a cone inside the net is one closed curve, one that
// crosses the primitive two pieces, each ending on the primitive.
TEST(Cone, EveryPointIsTheHalfAngleFromTheAxis) {
  const struct {
    double trend, plunge, half;
    std::size_t pieces;
  } cases[] = {{250, 80, 5, 1}, {40, 45, 20, 1}, {120, 10, 20, 2}, {300, 2, 40, 2}, {0, 90, 30, 1}};
  // 120 steps, the count whose sines are kept, and another.
  for (const int segments : {120, 48}) {
    for (const auto& c : cases) {
      const V3 a = lineVector(c.trend, c.plunge);
      const auto pieces = coneCurve(a, c.half, segments);
      ASSERT_EQ(pieces.size(), c.pieces) << c.trend << "/" << c.plunge;
      std::size_t points = 0;
      for (const auto& piece : pieces) {
        for (const P2& p : piece) {
          const double angle = std::acos(std::min(1.0, std::fabs(dot(unit(backProject(p)), a)))) / kDeg;
          EXPECT_NEAR(angle, c.half, 1e-6) << c.trend << "/" << c.plunge;
          EXPECT_LE(std::hypot(p.x, p.y), 1 + 1e-12);
          ++points;
        }
        if (c.pieces == 1) {
          EXPECT_NEAR(piece.front().x, piece.back().x, 1e-9);
          EXPECT_NEAR(piece.front().y, piece.back().y, 1e-9);
        } else {
          EXPECT_NEAR(std::hypot(piece.front().x, piece.front().y), 1, 0.05);
          EXPECT_NEAR(std::hypot(piece.back().x, piece.back().y), 1, 0.05);
        }
      }
      EXPECT_GE(points, static_cast<std::size_t>(segments));
    }
  }
}

// The cones drawn about the axes come from the answer's confidence when the
// findings hold one (68 % and 95 %), else from the bootstrap given; a cone
// of 90 degrees or more says nothing and is not drawn; nothing drawn, no key.
TEST(Cone, TheNetDrawsTheConfidenceOfTheAnswer) {
  RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  ASSERT_TRUE(r.findings);
  Confidence c;
  c.method = "linearised";
  const double c68[3] = {8, 12, 95}, c95[3] = {13, 20, std::numeric_limits<double>::infinity()};
  std::copy(c68, c68 + 3, c.cone68Deg);
  std::copy(c95, c95 + 3, c.cone95Deg);
  r.findings->confidence = c;
  const std::string net = stereonetSvg(r, {});
  EXPECT_NE(net.find("class=\"cone cone68 ax1\" data-axis=\"1\" data-half-angle=\"8.00\""), std::string::npos);
  EXPECT_NE(net.find("class=\"cone cone68 ax2\" data-axis=\"2\" data-half-angle=\"12.00\""), std::string::npos);
  EXPECT_NE(net.find("class=\"cone cone95 ax1\" data-axis=\"1\" data-half-angle=\"13.00\""), std::string::npos);
  EXPECT_NE(net.find("class=\"cone cone95 ax2\" data-axis=\"2\" data-half-angle=\"20.00\""), std::string::npos);
  EXPECT_EQ(net.find("cone68 ax3"), std::string::npos) << "a cone of 95 degrees says nothing";
  EXPECT_EQ(net.find("cone95 ax3"), std::string::npos) << "nor an unbounded one";
  EXPECT_NE(net.find("68 % cones, linearised"), std::string::npos);
  EXPECT_NE(net.find("95 % cones, linearised"), std::string::npos);

  r.findings->confidence.reset();
  EXPECT_EQ(stereonetSvg(r, {}).find("cone68"), std::string::npos);
  BootstrapResult b;
  b.coneDeg = {8, 12, 95};
  PlotOptions o;
  o.bootstrap = &b;
  EXPECT_NE(stereonetSvg(r, o).find("class=\"cone cone68 ax1\" data-axis=\"1\" data-half-angle=\"8.00\""),
            std::string::npos);
  EXPECT_NE(stereonetSvg(r, o).find("68 % cones, bootstrap"), std::string::npos);
  b.coneDeg = {0, 0, 90};  // nothing to draw: no key either
  EXPECT_EQ(stereonetSvg(r, o).find("% cones"), std::string::npos);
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

// Every striation of a data file, pitch 0 and vertical planes among them,
// drawn on the stereonet: strike slip as two half-arrows along the great
// circle through the striation point (the tangent of the projection of the
// plane, by a finite difference of the projection along it), the far block
// moving to the right for dextral slip; dip slip as an arrow from the
// striation point along its trend, out of the net when the hanging wall moves
// down, into it when it moves up.
TEST(SlipMark, DrawnAlongTheGreatCircleOrTheTrendOfTheStriation) {
  struct Record {
    int strike, dip;
    char dipQuadrant;
    int pitch;  // in the plane, from the strike line: of the pitch form, or of the azimuth
    char pitchQuadrant;
    int azimuth;
    char sense;
  };
  std::vector<Record> records;
  for (const auto& [strike, side] : {std::pair{30, 'E'}, std::pair{150, 'W'}}) {
    for (int dip : {10, 60, 89, 90}) {
      for (int pitch : {0, 1, 45, 89, 90}) {
        for (char sense : pitch < 45 ? std::string("DS") : std::string("NI"))
          records.push_back({strike, dip, side, pitch, 'N', 0, sense});
      }
    }
  }
  // The azimuth form: along the strike, either end, on gentle, steep and
  // vertical planes; oblique (pitches 28 and 63); along the dip direction.
  const Record azimuthForm[] = {
      {30, 60, 'E', 0, ' ', 30, 'D'},   {30, 60, 'E', 0, ' ', 210, 'S'}, {30, 10, 'E', 0, ' ', 30, 'S'},
      {30, 89, 'E', 0, ' ', 210, 'D'},  {150, 90, 'W', 0, ' ', 330, 'D'}, {150, 90, 'W', 0, ' ', 150, 'S'},
      {30, 60, 'E', 28, ' ', 45, 'D'},  {30, 60, 'E', 63, ' ', 75, 'I'}, {30, 60, 'E', 90, ' ', 120, 'N'},
  };
  records.insert(records.end(), std::begin(azimuthForm), std::end(azimuthForm));

  for (const Record& rec : records) {
    const std::string what = std::to_string(rec.strike) + " " + std::to_string(rec.dip) + rec.dipQuadrant +
                             (rec.azimuth ? " azimuth " + std::to_string(rec.azimuth)
                                          : " pitch " + std::to_string(rec.pitch) + rec.pitchQuadrant) +
                             " " + rec.sense;
    SCOPED_TRACE(what);
    const ReadDatum d = readRecord(rec.strike, rec.dip, rec.dipQuadrant, rec.pitch, rec.pitchQuadrant,
                                   rec.azimuth, rec.sense);
    // The striation's lower end (a horizontal one: the end the mark is drawn at).
    const V3 v = d.s.z > 0 ? V3{-d.s.x, -d.s.y, -d.s.z} : d.s;
    const P2 at = projectVector(v);
    const DrawnMark m = drawnMark(d);
    ASSERT_EQ(m.paths.size(), 2u);
    if (rec.pitch != 45) {
      EXPECT_EQ(m.half, rec.pitch < 45);
    }

    if (m.half) {
      // Tangent of the great circle at the striation point: turn the
      // striation a little within the plane, downward, and project.
      V3 w = unit(cross(d.n, v));
      if (w.z > 0) w = {-w.x, -w.y, -w.z};
      const double e = 1e-6;
      const P2 next = projectVector({v.x + e * w.x, v.y + e * w.y, v.z + e * w.z});
      const P2 tangent{next.x - at.x, next.y - at.y};
      // The dip direction and its right, toward which a dextral hanging wall moves.
      const P2 dipDirection = unit2({-d.n.x, -d.n.y});
      const P2 right{dipDirection.y, -dipDirection.x};
      const bool dextral = rec.sense == 'D' || (rec.sense != 'S' && d.s.x * right.x + d.s.y * right.y > 0);
      P2 middle{0, 0};
      for (const auto& half : m.paths) {
        ASSERT_EQ(half.size(), 3u);  // tail, head, barb
        const P2 motion = DrawnMark::mapDirection(half[0], half[1]);
        EXPECT_LT(angleDeg(motion, tangent, true), 2.0);
        // Block beside the trace, and which way it moves: the far block
        // moves to the right for dextral slip, whichever side it is on.
        const P2 c = m.onNet({(half[0].x + half[1].x) / 2, (half[0].y + half[1].y) / 2});
        const P2 offset{c.x - at.x, c.y - at.y};
        EXPECT_EQ(offset.x * motion.y - offset.y * motion.x < 0, dextral);
        middle = {middle.x + c.x / 2, middle.y + c.y / 2};
      }
      EXPECT_NEAR(middle.x, at.x, 1e-3);
      EXPECT_NEAR(middle.y, at.y, 1e-3);
    } else {
      ASSERT_EQ(m.paths[0].size(), 2u);  // tail at the striation, base of the head
      const P2 tail = m.onNet(m.paths[0][0]);
      EXPECT_NEAR(tail.x, at.x, 1e-3);
      EXPECT_NEAR(tail.y, at.y, 1e-3);
      // Along the trend; a vertical striation, at the centre, has none: the
      // way the plane dips.
      const P2 trend = std::hypot(at.x, at.y) > 1e-4 ? at : P2{-d.n.x, -d.n.y};
      const bool normal = rec.sense == 'N' || (rec.sense != 'I' && d.s.z < 0);
      const P2 outward = normal ? trend : P2{-trend.x, -trend.y};
      EXPECT_LT(angleDeg(DrawnMark::mapDirection(m.paths[0][0], m.paths[0][1]), outward, false), 2.0);
    }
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

// The grid's lines are Bezier curves like the great circles of the data:
// every point of their curves within 0.04 px of the line on a primitive of
// 200 px (2e-4 of its radius), ends exact.
TEST(SchmidtGrid, TenDegreeLinesInsideThePrimitive) {
  const auto grid = schmidtGrid(10);
  EXPECT_EQ(grid.size(), 34u);  // 17 great and 17 small circles
  const auto curvePoints = [](const std::vector<P2>& curve) {
    std::vector<P2> out;
    for (std::size_t i = 0; i + 3 < curve.size(); i += 3)
      for (int k = 0; k <= 16; ++k) out.push_back(bezierAt(curve[i], curve[i + 1], curve[i + 2], curve[i + 3], k / 16.0));
    return out;
  };
  for (const auto& line : grid) {
    ASSERT_EQ(line.size(), 19u);
    for (const P2& p : curvePoints(line)) EXPECT_LE(std::hypot(p.x, p.y), 1 + 2e-4);
  }
  // The small circle of a is the lines at a from north, from the east end
  // of the primitive down to the west end: back on the sphere, within
  // 2e-4 as the cosine of their angle from north.
  for (int k = 0; k < 17; ++k) {
    const auto& small = grid[static_cast<std::size_t>(2 * k + 1)];
    const double a = (k + 1) * 10 * kDeg;
    for (const P2& p : curvePoints(small)) EXPECT_NEAR(backProject(p).y, std::cos(a), 2e-4) << k;
    EXPECT_NEAR(small.front().x, std::sin(a), 1e-12);
    EXPECT_NEAR(small.back().x, -small.front().x, 1e-12);
  }
  // The great circle dipping 30 east crosses the east-west diameter at
  // 090/30, the end of its third curve; every point of it lies on its plane.
  const P2 at = projectLine(90, 30);
  EXPECT_NEAR(grid[4][9].x, at.x, 1e-12);
  EXPECT_NEAR(grid[4][9].y, at.y, 1e-12);
  const V3 pole = downNormal(90, 30);
  for (const P2& p : curvePoints(grid[4])) EXPECT_NEAR(dot(unit(backProject(p)), unit(pole)), 0, 2e-4);
}

namespace {

// The numbers of an SVG path's text, in order.
std::vector<double> pathNumbers(const std::string& d) {
  std::vector<double> v;
  const char* p = d.c_str();
  while (*p) {
    if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.') {
      char* end = nullptr;
      v.push_back(std::strtod(p, &end));
      p = end;
    } else {
      ++p;
    }
  }
  return v;
}

}  // namespace

// The SHmax arrows never cover a label: for SHmax every 2 degrees, on both
// nets of a normal site (sigma 3 on the primitive near north) and of a
// strike-slip site (sigma 1 and 3 on the primitive), the "N" and the axis
// numbers keep off every stroke of the arrows (shaft, barbs, base).
TEST(Shmax, ArrowsCoverNoLabel) {
  graphics_test::ResultSpec strikeSlip = graphics_test::normalExample();
  strikeSlip.tensor = {{20, 5}, {110, 10}, 0.5};
  for (const auto& spec : {graphics_test::normalExample(), strikeSlip}) {
    const RunResult r = graphics_test::makeResult(spec);
    for (int az = 0; az < 180; az += 2) {
      PlotOptions o;
      o.shmax = az;
      for (const std::string& svg : {stereonetSvg(r, o), tangentLineationSvg(r, o)}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(svg.c_str()));
        std::vector<Segment> strokes;
        for (const auto& x : doc.select_nodes("//path[@class='shmax']")) {
          const std::vector<double> v = pathNumbers(x.node().attribute("d").value());
          ASSERT_EQ(v.size(), 10u);  // tail, base, barb, head, barb
          const P2 tail{v[0], v[1]}, base{v[2], v[3]}, b1{v[4], v[5]}, head{v[6], v[7]}, b2{v[8], v[9]};
          strokes.insert(strokes.end(), {{tail, base}, {b1, head}, {head, b2}, {b2, b1}});
        }
        ASSERT_EQ(strokes.size(), 8u);
        int labels = 0;
        for (const auto& x : doc.select_nodes("//text[@class='head' or @class='axis-label']")) {
          const pugi::xml_node t = x.node();
          const double w = t.attribute("class").value() == std::string("head") ? 11 : 9;
          const Box b = textBox(t.attribute("x").as_double(), t.attribute("y").as_double(), w, 11, 0.5);
          // Half the arrow's stroke (3.2) and a pixel of air.
          EXPECT_TRUE(clearOf(b, strokes, 2.6)) << "SHmax " << az << ": " << t.text().get();
          ++labels;
        }
        EXPECT_EQ(labels, 4);
      }
    }
  }
}

// Above kDenseNet data the planes are drawn thin and light (class "thin"),
// every datum keeping its circle and its arrow, on the small nets of a
// batch's index too; below it they are not. Thin
// or not, a datum's circle is a path of cubic Bezier curves "Mx,yCx,y x,y
// x,y ..." that runs from one end of the strike line to the other, the
// ends of its curves moving on along the circle, and every point of it
// lies on the datum's plane within 0.065 degrees: its ends and control
// points are written to 0.1 px, which moves the curve by at most 0.05 sqrt 2
// = 0.071 px, and the curve strays 0.04 px from the circle; of 0.111 px, a
// primitive of 200 px makes at most 0.111 / 100 rad = 0.064 degrees (the
// net's widest scale, radially at the primitive: dr/dtheta = R / 2).
TEST(Stereonet, ManyPlanesAreDrawnThin) {
  const Net net{230, 232, 200};
  const auto onNet = [&](P2 p) { return P2{(p.x - net.cx) / net.R, (net.cy - p.y) / net.R}; };
  for (const int count : {30, 300}) {
    graphics_test::ResultSpec spec = graphics_test::normalExample();
    spec.options.count = count;
    const RunResult r = graphics_test::makeResult(spec);
    pugi::xml_document doc;
    PlotOptions small;
    small.small = true;
    ASSERT_TRUE(doc.load_string(stereonetSvg(r, small).c_str()));
    EXPECT_EQ(doc.select_nodes("//path[contains(@class,'gc')][@data-datum]").size(), std::size_t(count));
    EXPECT_EQ(doc.select_nodes("//path[contains(@class,'thin')]").size(), count > 60 ? std::size_t(count) : 0u);
    ASSERT_TRUE(doc.load_string(stereonetSvg(r).c_str()));
    const pugi::xpath_node_set circles = doc.select_nodes("//path[contains(@class,'gc')][@data-datum]");
    EXPECT_EQ(circles.size(), std::size_t(count));
    EXPECT_EQ(doc.select_nodes("//path[contains(@class,'thin')]").size(), count > 60 ? std::size_t(count) : 0u);
    EXPECT_EQ(doc.select_nodes("//path[contains(@class,'slip')][@data-datum]").size(), std::size_t(count));
    const std::vector<DatumView> data = dataView(r);
    double worst = 0;
    for (const pugi::xpath_node& node : circles) {
      const int number = node.node().attribute("data-datum").as_int();
      SCOPED_TRACE(number);
      const auto d = std::find_if(data.begin(), data.end(), [&](const DatumView& v) { return v.number == number; });
      ASSERT_NE(d, data.end());
      const V3 pole = unit(d->normal);
      // "M" and the first point, "C" and the curves' points, three each.
      std::string text = node.node().attribute("d").value();
      ASSERT_EQ(text.substr(0, 1), "M");
      const std::size_t c = text.find('C');
      ASSERT_NE(c, std::string::npos);
      ASSERT_EQ(text.find_first_not_of("0123456789.-, ", c + 1), std::string::npos) << text;
      text[0] = text[c] = ' ';
      std::replace(text.begin(), text.end(), ',', ' ');
      std::istringstream in(text);
      std::vector<P2> pts;
      for (double x = 0, y = 0; in >> x >> y;) pts.push_back(onNet({x, y}));
      ASSERT_TRUE(in.eof());
      ASSERT_EQ(pts.size() % 3, 1u);
      ASSERT_GE(pts.size(), 4u);
      const auto offPlane = [&](const V3& v) { return std::asin(std::fabs(dot(unit(v), pole))) / kDeg; };
      double run = 0;  // degrees along the circle from end to end of the curves
      for (std::size_t i = 0; i + 3 < pts.size(); i += 3) {
        for (int k = 0; k <= 16; ++k) {
          const P2 b = bezierAt(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], k / 16.0);
          worst = std::max(worst, offPlane(unprojectPoint(b)));
        }
        const V3 a = unit(unprojectPoint(pts[i])), b = unit(unprojectPoint(pts[i + 3]));
        run += std::acos(std::clamp(dot(a, b), -1.0, 1.0)) / kDeg;
      }
      // Both ends on the primitive, the two ends of one line, and the
      // curves' ends in between going round half the circle once.
      const P2 a = pts.front(), z = pts.back();
      EXPECT_NEAR(std::hypot(a.x, a.y), 1, 0.08 / net.R);
      EXPECT_NEAR(std::hypot(z.x, z.y), 1, 0.08 / net.R);
      EXPECT_NEAR(a.x, -z.x, 0.15 / net.R);
      EXPECT_NEAR(a.y, -z.y, 0.15 / net.R);
      EXPECT_NEAR(run, 180, 0.2);
    }
    EXPECT_LT(worst, 0.065) << count << " data";
  }
}

// The plots a geologist checks the answer against: each datum's P and T
// axes, the right dihedra, the rose of strikes.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/right_dihedra.hpp"
#include "verify/findings.hpp"
#include "result_fixture.hpp"

using namespace graphics;

namespace {

V3 vec(const float a[3]) { return {a[0], a[1], a[2]}; }
double angleDeg(const V3& a, const V3& b) {
  return std::acos(std::clamp(dot(unit(a), unit(b)), -1.0, 1.0)) / kDeg;
}

// Sites without outliers or noise, under three regimes.
graphics_test::ResultSpec site(double s1az, double s1pl, double s3az, double s3pl, double R) {
  graphics_test::ResultSpec spec;
  spec.tensor = {{s1az, s1pl}, {s3az, s3pl}, R};
  spec.options.count = 40;
  spec.options.seed = 77;
  spec.nearest = false;
  return spec;
}

}  // namespace

// P and T of every datum: unit lines at 45 degrees from the plane's normal,
// in the plane of the normal and the slip, 90 degrees apart; P in the
// compressional dihedra of the datum, T in the extensional ones. A normal
// fault dipping 60 east with down-dip slip has P 270/75 and T 090/15 (45
// degrees from the plane, P on its footwall side).
TEST(PAndTAxes, BisectTheNormalAndTheSlip) {
  const RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  for (const DatumView& d : dataView(r)) {
    const V3 p = lineVector(d.p.trend, d.p.plunge), t = lineVector(d.t.trend, d.t.plunge);
    const double np = angleDeg(d.normal, p), nt = angleDeg(d.normal, t);
    EXPECT_NEAR(std::min(np, 180 - np), 45, 0.01) << d.number;
    EXPECT_NEAR(std::min(nt, 180 - nt), 45, 0.01) << d.number;
    EXPECT_NEAR(dot(p, t), 0, 1e-4) << d.number;
    EXPECT_NEAR(dot(p, cross(d.normal, d.slip)), 0, 1e-4) << d.number;
    EXPECT_TRUE(compressional(p, d.normal, d.slip)) << d.number;
    EXPECT_FALSE(compressional(t, d.normal, d.slip)) << d.number;
  }
  RunResult one = r;
  one.data.resize(1);
  one.findings->data.resize(1);
  const V3 n = unit({-std::sin(60 * kDeg), 0, -std::cos(60 * kDeg)});  // dips 60 toward 090
  const V3 s = lineVector(90, 60);                                    // hanging wall down dip
  for (int i = 0; i < 3; ++i) {
    one.data[0].normal[i] = static_cast<float>(i == 0 ? n.x : i == 1 ? n.y : n.z);
    one.data[0].slip[i] = static_cast<float>(i == 0 ? s.x : i == 1 ? s.y : s.z);
  }
  verify::settleAnswer(one);
  const DatumFinding& f = one.findings->data[0];
  EXPECT_NEAR(f.pAzimuth, 270, 0.01);
  EXPECT_NEAR(f.pPlunge, 75, 0.01);
  EXPECT_NEAR(f.tAzimuth, 90, 0.01);
  EXPECT_NEAR(f.tPlunge, 15, 0.01);
}

// The right dihedra agree with the tensor of the data: sigma 1 lies where
// the compressional dihedra of the most data meet (within one datum of the
// grid's largest share), sigma 3 where the fewest do, for normal,
// strike-slip and reverse sites. On the picture: one P and one T per datum.
TEST(RightDihedra, SigmaOneLiesInTheCompressionalMaximum) {
  const graphics_test::ResultSpec sites[] = {site(250, 82, 340, 0, 0.3), site(20, 5, 110, 10, 0.5),
                                             site(135, 10, 45, 78, 0.6)};
  for (const auto& spec : sites) {
    const RunResult r = graphics_test::makeResult(spec);
    const auto data = dataView(r);
    const auto t = answerTensor(r);
    ASSERT_TRUE(t);
    const DihedraGrid g = rightDihedra(data, 60);
    double most = 0, least = 1;
    for (double v : g.share) {
      if (v < 0) continue;
      most = std::max(most, v);
      least = std::min(least, v);
    }
    const double step = 1.0 / static_cast<double>(data.size());
    SCOPED_TRACE(spec.tensor.sigma1.azimuth);
    EXPECT_GE(compressionalShare(data, t->axes[0]), most - step - 1e-12);
    EXPECT_GT(compressionalShare(data, t->axes[0]), 0.9);
    EXPECT_LE(compressionalShare(data, t->axes[2]), least + step + 1e-12);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(rightDihedraSvg(r).c_str()));
    EXPECT_EQ(doc.select_nodes("//circle[@class='p-axis'][@data-datum]").size(), data.size());
    EXPECT_EQ(doc.select_nodes("//circle[@class='t-axis'][@data-datum]").size(), data.size());
  }
}

// The contours of the share: for one datum the share is 1 in its
// compressional dihedra and 0 elsewhere, so its half line runs on the fault
// plane and the plane normal to the slip, within a cell or two of the grid;
// a quarter and three quarters of a site's data enclose sigma 1 in turn. The
// picture draws the three lines, each one joined path.
TEST(RightDihedra, ContoursFollowTheDihedraBoundaries) {
  RunResult one = graphics_test::makeResult(site(250, 82, 340, 0, 0.3));
  one.data.resize(1);
  one.findings->data.resize(1);
  const auto data = dataView(one);
  const DihedraGrid g = rightDihedra(data, 90);
  const auto segments = shareContour(g, 0.5);
  ASSERT_GT(segments.size(), 60u);
  for (const auto& seg : segments) {
    for (const P2& p : seg) {
      if (std::hypot(p.x, p.y) > 0.97) continue;  // the grid's last cells: the line is cut there
      const V3 v = unprojectPoint(p);
      const double off = std::min(std::fabs(std::asin(std::clamp(dot(v, data[0].normal), -1.0, 1.0))),
                                  std::fabs(std::asin(std::clamp(dot(v, data[0].slip), -1.0, 1.0)))) / kDeg;
      EXPECT_LT(off, 3.0) << p.x << " " << p.y;
    }
  }
  EXPECT_TRUE(shareContour(g, 1.5).empty());

  // Each level's line parts sigma 1 of a site from its sigma 3: the path
  // from one to the other on the net crosses it an odd number of times.
  const RunResult r = graphics_test::makeResult(site(250, 60, 340, 0, 0.3));
  const auto all = dataView(r);
  const DihedraGrid grid = rightDihedra(all, 90);
  const P2 s1 = projectLine(250, 60), s3 = projectLine(340, 0.5);
  auto side = [](P2 a, P2 b, P2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0; };
  for (const double level : {0.25, 0.5, 0.75}) {
    int crossings = 0;
    for (const auto& seg : shareContour(grid, level)) {
      crossings += side(s1, s3, seg[0]) != side(s1, s3, seg[1]) && side(seg[0], seg[1], s1) != side(seg[0], seg[1], s3);
    }
    EXPECT_EQ(crossings % 2, 1) << level;
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(rightDihedraSvg(r).c_str()));
  for (const char* level : {"0.25", "0.50", "0.75"}) {
    const pugi::xml_node c = doc.select_node((std::string("//path[@data-share='") + level + "']").c_str()).node();
    ASSERT_TRUE(c) << level;
    EXPECT_NE(std::string(c.attribute("class").value()).find("contour"), std::string::npos);
  }
}

// The rose counts each plane once, in the petal of its strike, whatever the
// dip direction; the picture draws each petal at both ends of the line.
TEST(Rose, PetalsCountTheStrikes) {
  const struct {
    V3 normal;
    double strike;
  } planes[] = {{unit({-std::sin(60 * kDeg), 0, -std::cos(60 * kDeg)}), 0},  // strikes N, dips E
                {unit({std::sin(60 * kDeg), 0, -std::cos(60 * kDeg)}), 0},   // strikes S (as a line, N)
                {unit({0, -1, -0.0}), 90},                                    // vertical, strikes E
                {unit({-0.5, -0.5, -0.7}), 135}};
  for (const auto& p : planes) EXPECT_NEAR(std::fmod(strikeOf(p.normal) + 0.5, 180) - 0.5, p.strike, 1e-9);

  const RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  const auto counts = strikeCounts(r);
  int total = 0;
  for (int c : counts) total += c;
  EXPECT_EQ(total, static_cast<int>(r.data.size()));
  for (const DatumResult& d : r.data) {
    // The file's strike is a strike line too: the same petal, but on a petal boundary.
    const double s = std::fmod(d.strike, 180);
    const double mine = strikeOf(vec(d.normal));
    EXPECT_LT(std::min(std::fabs(s - mine), 180 - std::fabs(s - mine)), 1.0) << d.number;
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(roseSvg(r).c_str()));
  int drawn = 0;
  for (const auto& x : doc.select_nodes("//path[@class='petal']")) drawn += x.node().attribute("data-count").as_int();
  EXPECT_EQ(drawn, 2 * total);
}

// The grid traces each plane's circle across the rows instead of testing
// every cell: every cell must hold the share that compressional() gives
// line by line, inside the primitive and on it, but for the data whose
// plane passes within 0.001 of the cell's line (on a circle traced in
// steps, such a cell may fall on either side). Data of three sites and
// 300 random ones; steep, flat, vertical and nearly flat planes (a cell
// on a vertical plane lies exactly on it); grids of one and two words a row.
TEST(RightDihedra, GridIsTheShareOfEveryCell) {
  std::vector<DatumView> data;
  for (const auto& spec : {site(250, 82, 340, 0, 0.3), site(20, 15, 200, 75, 0.6), site(35, 6, 125, 0, 0.4)}) {
    const auto d = dataView(graphics_test::makeResult(spec));
    data.insert(data.end(), d.begin(), d.end());
  }
  DatumView vertical = data[0], flat = data[0], nearlyFlat = data[0], northSouth = data[0];
  vertical.normal = {1, 0, 0};
  vertical.slip = {0, 0.6, -0.8};
  flat.normal = {0, 0, -1};
  flat.slip = {0.6, 0.8, 0};
  nearlyFlat.normal = unit({1e-7, -2e-7, -1});
  nearlyFlat.slip = unit({0.6, 0.8, 1e-7});
  northSouth.normal = {0, 1, 0};
  northSouth.slip = {1, 0, 0};
  for (const DatumView& d : {vertical, flat, nearlyFlat, northSouth}) data.push_back(d);
  std::mt19937_64 random(7);
  std::normal_distribution<double> normal;
  for (int k = 0; k < 300; ++k) {
    DatumView d = data[0];
    d.normal = unit({normal(random), normal(random), normal(random)});
    const V3 other = unit({normal(random), normal(random), normal(random)});
    d.slip = unit(cross(d.normal, other));
    data.push_back(d);
  }
  for (const int cells : {90, 37, 130}) {
    const DihedraGrid g = rightDihedra(data, cells);
    int beyond = 0;
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        const P2 c = g.centre(i, j);
        const double r = std::hypot(c.x, c.y);
        const V3 v = c.x * c.x + c.y * c.y > 1 ? unprojectPoint({c.x / r, c.y / r}) : unprojectPoint(c);
        int exact = 0, close = 0;
        for (const DatumView& d : data) {
          exact += compressional(v, d.normal, d.slip);
          close += std::min(std::fabs(dot(v, d.normal)), std::fabs(dot(v, d.slip))) < 1e-3;
        }
        const double n = static_cast<double>(data.size());
        for (const double share : {g.extended[static_cast<std::size_t>(i * cells + j)],
                                   c.x * c.x + c.y * c.y <= 1 ? g.at(i, j) : exact / n}) {
          const double off = std::fabs(share * n - exact);
          beyond += off > close + 0.5;
        }
      }
    }
    EXPECT_EQ(beyond, 0) << cells;
  }
}

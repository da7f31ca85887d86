// The map of a batch's sites read back by its numbers: where each site
// stands, which way its SHmax bar points, its regime's colour.
#include "graphics/site_map.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "result_fixture.hpp"

using namespace graphics;
using graphics_test::makeResult;
using graphics_test::normalExample;

namespace {

RunResult placed(std::optional<double> lat, std::optional<double> lon, const char* regime) {
  RunResult r = makeResult(normalExample());
  r.inputs.latitude = lat;
  r.inputs.longitude = lon;
  r.findings->regimeCode = regime;
  return r;
}

struct Bar {
  P2 a, b;
};

bool readBar(const pugi::xml_node& path, Bar& bar) {
  return std::sscanf(path.attribute("d").value(), "M%lf,%lfL%lf,%lf", &bar.a.x, &bar.a.y, &bar.b.x, &bar.b.y) == 4;
}

}  // namespace

// A bar's screen direction keeps the azimuth's true north and east parts on
// a map whose east is scaled by the cosine of its middle latitude.
TEST(SiteMap, BarDirections) {
  const double h = std::sqrt(0.5);
  const struct {
    double az, lat, middle;
    bool geographic;
    P2 want;
  } cases[] = {
      {0, 45, 45, true, {0, -1}},
      {90, 45, 45, true, {1, 0}},
      {45, 60, 60, true, {h, -h}},                 // at the middle latitude: as on the ground
      {45, 60, 0, true, {2 / std::sqrt(5.0), -1 / std::sqrt(5.0)}},  // east stretched by cos 0 / cos 60
      {135, 0, 60, true, {1 / std::sqrt(5.0), 2 / std::sqrt(5.0)}},  // east shrunk by cos 60 / cos 0
      {30, 80, 10, false, {0.5, -std::sqrt(0.75)}},  // local x and y: no scaling
      {179, 89.9999, 0, true, {1, 0}},  // near the pole east grows without bound; clamped, still a unit
  };
  for (const auto& c : cases) {
    const P2 d = barDirection(c.az, c.lat, c.middle, c.geographic);
    EXPECT_NEAR(std::hypot(d.x, d.y), 1, 1e-12);
    if (c.lat < 89) {
      EXPECT_NEAR(d.x, c.want.x, 1e-9) << c.az << " " << c.lat;
      EXPECT_NEAR(d.y, c.want.y, 1e-9) << c.az << " " << c.lat;
    } else {
      EXPECT_GT(d.x, 0.99);
    }
  }
}

TEST(SiteMap, PlacesTheSitesWithAPosition) {
  const RunResult west = placed(10, 179, "NF"), east = placed(20, -179, "TF"), none = placed({}, {}, "SS");
  RunResult failed = placed(0, 0, "NF");
  failed.stage3.reset();
  failed.findings.reset();
  // Across the antimeridian the longitudes are taken in 0..360: two degrees apart, not 358.
  const SiteMap m = siteMap({{"w", "", &west, {}, 30.0}, {"e", "", &east, {}, 120.0}, {"n", "", &none, {}, 0.0},
                             {"f", "", &failed, {}, {}}, {"p", "", nullptr, {}, {}}});
  ASSERT_TRUE(m.geographic);
  ASSERT_EQ(m.sites.size(), 2u);
  EXPECT_EQ(m.leftOut, 1);
  EXPECT_DOUBLE_EQ(m.middleLatitude, 15);
  const double k = std::cos(15 * kDeg);
  EXPECT_NEAR(m.sites[0].east, 179 * k, 1e-9);
  EXPECT_NEAR(m.sites[1].east, 181 * k, 1e-9);
  EXPECT_EQ(m.sites[1].north, 20);
  EXPECT_EQ(m.sites[1].regime, "TF");

  // No latitude anywhere: the tables' x and y.
  RunResult local = placed({}, {}, "NF");
  local.inputs.x = 500;
  local.inputs.y = -20;
  const SiteMap l = siteMap({{"l", "", &local, {}, 10.0}, {"n", "", &none, {}, 0.0}});
  ASSERT_FALSE(l.geographic);
  ASSERT_EQ(l.sites.size(), 1u);
  EXPECT_EQ(l.sites[0].east, 500);
  EXPECT_EQ(l.sites[0].north, -20);
  EXPECT_EQ(l.leftOut, 1);

  // No position at all: no map.
  EXPECT_TRUE(siteMap({{"n", "", &none, {}, 0.0}}).sites.empty());
  EXPECT_EQ(siteMapSvg({{"n", "", &none, {}, 0.0}}), "");
}

// On the picture: one group per site, at one scale in both directions; the
// bar centred on the site, along its SHmax, in its regime's colour; a site
// whose SHmax is undetermined drawn as a ring, without a bar.
TEST(SiteMap, DrawnAtOneScaleWithTheirBars) {
  const RunResult a = placed(43.6, 3.9, "NF"), b = placed(44.1, 5.0, "SS"), c = placed(43.3, 4.6, "TF");
  const std::vector<SiteRow> rows = {{"a", "", &a, {}, 70.0}, {"b", "", &b, {}, 13.0}, {"c", "", &c, {}, {}}};
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(siteMapSvg(rows).c_str()));
  const SiteMap m = siteMap(rows);
  const auto groups = doc.select_nodes("//g[@class='site']");
  ASSERT_EQ(groups.size(), 3u);
  P2 centre[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const pugi::xml_node g = groups[i].node();
    EXPECT_EQ(std::string(g.attribute("data-site").value()), rows[i].name);
    const pugi::xml_node bar = g.select_node("path[@class='shmax-bar']").node();
    if (!rows[i].shmax) {
      EXPECT_FALSE(bar);
      const pugi::xml_node ring = g.select_node("circle[@class='no-shmax']").node();
      ASSERT_TRUE(ring);
      EXPECT_STREQ(ring.attribute("stroke").value(), regimeColour("TF"));
      centre[i] = {ring.attribute("cx").as_double(), ring.attribute("cy").as_double()};
      continue;
    }
    Bar s;
    ASSERT_TRUE(readBar(bar, s));
    EXPECT_STREQ(bar.attribute("stroke").value(), regimeColour(m.sites[i].regime));
    centre[i] = {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
    const P2 want = barDirection(*rows[i].shmax, m.sites[i].latitude, m.middleLatitude, true);
    const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);  // 30 px, ends to 0.05 px
    EXPECT_NEAR((s.b.x - s.a.x) / len, want.x, 0.005) << rows[i].name;
    EXPECT_NEAR((s.b.y - s.a.y) / len, want.y, 0.005) << rows[i].name;
  }
  // East to the right, north up, one scale: screen offsets proportional to
  // the map's east and north offsets.
  for (std::size_t i = 1; i < 3; ++i) {
    const double de = m.sites[i].east - m.sites[0].east, dn = m.sites[i].north - m.sites[0].north;
    const double kx = (centre[i].x - centre[0].x) / de, ky = -(centre[i].y - centre[0].y) / dn;
    EXPECT_GT(kx, 0);
    EXPECT_NEAR(kx / ky, 1, 0.01) << rows[i].name;
  }
  EXPECT_NE(regimeColour("NF"), regimeColour("SS"));
  EXPECT_STREQ(regimeColour("?"), regimeColour("U"));
}

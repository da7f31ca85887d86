// What field tables bring to the page: weights (the rose weighted, a weight
// column), striations of unknown sense (drawn as lines), the nodal plane of
// focal mechanisms, and the tilt test of back-tilted data.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "graphics/html_page.hpp"
#include "graphics/pictures.hpp"
#include "result_fixture.hpp"

using namespace graphics;

namespace {

bool hasClassWord(const pugi::xml_node& n, const char* cls) {
  const std::string c = std::string(" ") + n.attribute("class").value() + " ";
  return c.find(std::string(" ") + cls + " ") != std::string::npos;
}

// Data numbers of the elements of class CLS under ROOT.
std::multiset<int> markedBy(const pugi::xml_node& root, const char* cls) {
  std::multiset<int> out;
  for (const auto& x : root.select_nodes("//*[@data-datum]"))
    if (hasClassWord(x.node(), cls)) out.insert(x.node().attribute("data-datum").as_int());
  return out;
}

// The rose's petals: the summed weight (or count) each says it holds, and
// the square of its radius, read from the first point of its outline after
// the centre (230, 232).
struct RosePetal {
  int from = 0;
  int count = 0;
  double weight = -1;  // -1: no data-weight
  double radius2 = 0;
};

std::vector<RosePetal> rosePetals(const std::string& svg) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(svg.c_str()));
  std::vector<RosePetal> out;
  for (const auto& x : doc.select_nodes("//path[@class='petal']")) {
    const pugi::xml_node n = x.node();
    RosePetal p;
    p.from = n.attribute("data-from").as_int();
    p.count = n.attribute("data-count").as_int();
    if (!n.attribute("data-weight").empty()) p.weight = n.attribute("data-weight").as_double();
    double px = 0, py = 0;
    EXPECT_EQ(std::sscanf(n.attribute("d").value(), "M230.0,232.0L%lf,%lf", &px, &py), 2);
    p.radius2 = (px - 230) * (px - 230) + (py - 232) * (py - 232);
    out.push_back(p);
  }
  return out;
}

RunResult weightedNormal() {
  RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i].weight = 0.25 * static_cast<double>(1 + i % 4);
  return r;
}

}  // namespace

// Petal k holds the strikes of [10k, 10k + 10): its weight is the sum of
// its data's weights, summed here independently; its area (radius squared)
// is proportional to that weight, or to the count without weights.
TEST(Rose, WeightedPetalAreasAreTheSummedWeights) {
  for (const bool withWeights : {true, false}) {
    SCOPED_TRACE(withWeights ? "weighted" : "unweighted");
    const RunResult r = withWeights ? weightedNormal() : graphics_test::makeResult(graphics_test::normalExample());
    std::array<double, kRosePetals> expected{};
    for (const DatumResult& d : r.data) {
      const V3 n{d.normal[0], d.normal[1], d.normal[2]};
      expected[static_cast<std::size_t>(strikeOf(n) / 10)] += withWeights ? d.weight : 1.0;
    }
    const std::array<double, kRosePetals> sums = strikeWeights(r);
    const std::string svg = roseSvg(r);
    const std::vector<RosePetal> drawn = rosePetals(svg);
    ASSERT_FALSE(drawn.empty());
    double ratio = 0;
    for (const RosePetal& p : drawn) {
      const std::size_t k = static_cast<std::size_t>((p.from % 180) / 10);
      const double amount = expected[k];
      if (withWeights) {
        EXPECT_NEAR(sums[k], amount, 1e-12) << p.from;
        EXPECT_NEAR(p.weight, amount, 5e-4) << p.from;
      } else {
        EXPECT_EQ(p.weight, -1) << p.from;
        EXPECT_EQ(p.count, amount) << p.from;
      }
      if (ratio == 0) ratio = p.radius2 / amount;
      // Coordinates to 0.1 px: the radius within 0.15 px of its share.
      EXPECT_NEAR(std::sqrt(p.radius2), std::sqrt(ratio * amount), 0.15) << p.from;
    }
    // The largest petal reaches the outer circle, 200 px.
    const double largest = *std::max_element(expected.begin(), expected.end());
    EXPECT_NEAR(std::sqrt(ratio * largest), 200, 0.15);
    EXPECT_EQ(svg.find(withWeights ? "Rose of strikes, weighted, n = 30" : "Rose of strikes, unweighted, n = 30") !=
                  std::string::npos,
              true);
  }
}

// A striation of unknown sense is a line: a bar with square ends, never an
// arrow head, on the planes' net and the poles' net, each keeping its
// datum's number; the legend says what it is; the right dihedra leave it
// out; the table says "unknown" and gives it no P or T axis.
TEST(UnknownSense, DrawnAsLinesAndNamed) {
  RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  const std::set<int> unknown = {3, 9, 21};
  for (DatumResult& d : r.data) {
    if (!unknown.count(d.number)) continue;
    d.senseKnown = false;
    d.sense = 'U';
  }
  pugi::xml_document page;
  ASSERT_TRUE(page.load_string(htmlPage(r, {}).c_str()));
  pugi::xml_document net, poles, dihedra;
  ASSERT_TRUE(net.load_string(stereonetSvg(r).c_str()));
  ASSERT_TRUE(poles.load_string(tangentLineationSvg(r).c_str()));
  ASSERT_TRUE(dihedra.load_string(rightDihedraSvg(r).c_str()));

  const std::multiset<int> expected(unknown.begin(), unknown.end());
  EXPECT_EQ(markedBy(net, "line"), expected);
  EXPECT_EQ(markedBy(poles, "line"), expected);
  for (const auto& x : net.select_nodes("//path[@data-datum]")) {
    const pugi::xml_node n = x.node();
    if (!hasClassWord(n, "line")) continue;
    EXPECT_TRUE(hasClassWord(n, "slip"));
    EXPECT_TRUE(n.attribute("fill").empty());  // no head to fill
    EXPECT_EQ(std::string(n.attribute("d").value()).find('Z'), std::string::npos);
  }
  // Every datum still has its great circle and one slip mark.
  EXPECT_EQ(markedBy(net, "gc").size(), r.data.size());
  EXPECT_EQ(markedBy(net, "slip").size(), r.data.size());
  EXPECT_TRUE(net.select_node("//path[contains(@class,'kline')]"));
  EXPECT_TRUE(poles.select_node("//path[contains(@class,'kline')]"));
  for (const int n : unknown) EXPECT_EQ(markedBy(dihedra, "p-axis").count(n), 0u) << n;
  EXPECT_EQ(markedBy(dihedra, "p-axis").size(), r.data.size() - unknown.size());
  EXPECT_NE(rightDihedraSvg(r).find("n = 27 (3 of unknown sense left out)"), std::string::npos);

  // The table: the columns by their headings.
  const pugi::xml_node table = page.select_node("//table[@class='data']").node();
  std::vector<std::string> heads;
  for (const auto& th : table.select_nodes(".//thead/tr/th")) heads.push_back(th.node().text().get());
  const auto column = [&](const std::string& h) {
    return static_cast<std::size_t>(std::find(heads.begin(), heads.end(), h) - heads.begin());
  };
  for (const auto& x : table.select_nodes(".//tbody/tr")) {
    std::vector<std::string> cells;
    for (const auto& td : x.node().select_nodes("td")) cells.push_back(td.node().child_value());
    const bool isUnknown = unknown.count(x.node().attribute("data-datum").as_int()) > 0;
    ASSERT_LT(column("P axis"), cells.size());
    EXPECT_EQ(cells[column("Sense")] == "? (unknown)", isUnknown);
    EXPECT_EQ(cells[column("P axis")] == "\xe2\x80\x94", isUnknown);
  }

  // Data all of known sense: no line, and no key of one.
  const RunResult known = graphics_test::makeResult(graphics_test::normalExample());
  EXPECT_EQ(stereonetSvg(known).find("kline"), std::string::npos);
  EXPECT_EQ(tangentLineationSvg(known).find("kline"), std::string::npos);
}

// The table shows a weight column when the data carry weights, and the
// chosen nodal plane with --focal; neither otherwise.
TEST(DataTable, WeightAndNodalPlaneColumns) {
  const struct {
    bool weights, focal;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.weights) + std::to_string(c.focal));
    RunResult r = c.weights ? weightedNormal() : graphics_test::makeResult(graphics_test::normalExample());
    if (c.focal)
      for (DatumResult& d : r.data) d.nodalPlane = 1 + d.number % 2;
    pugi::xml_document page;
    ASSERT_TRUE(page.load_string(htmlPage(r, {}).c_str()));
    const pugi::xml_node table = page.select_node("//table[@class='data']").node();
    std::vector<std::string> heads;
    for (const auto& th : table.select_nodes(".//thead/tr/th")) heads.push_back(th.node().text().get());
    const auto at = [&](const char* h) { return std::find(heads.begin(), heads.end(), h) - heads.begin(); };
    const auto weightAt = at("Weight"), planeAt = at("Nodal plane");
    EXPECT_EQ(weightAt < std::ssize(heads), c.weights);
    EXPECT_EQ(planeAt < std::ssize(heads), c.focal);
    for (const auto& x : table.select_nodes(".//tbody/tr")) {
      std::vector<std::string> cells;
      for (const auto& td : x.node().select_nodes("td")) cells.push_back(td.node().child_value());
      ASSERT_EQ(cells.size(), heads.size());
      const int number = x.node().attribute("data-datum").as_int();
      const DatumResult& d = *std::find_if(r.data.begin(), r.data.end(), [&](const DatumResult& e) { return e.number == number; });
      if (c.weights) {
        EXPECT_DOUBLE_EQ(std::stod(cells[static_cast<std::size_t>(weightAt)]), d.weight);
      }
      if (c.focal) {
        EXPECT_EQ(cells[static_cast<std::size_t>(planeAt)].substr(0, 1), std::to_string(d.nodalPlane));
      }
    }
  }
}

// The tilt test of back-tilted data: the bedding, both misfits and which
// fits better, in words; no section without a bedding.
TEST(TiltTest, ShownWithBothMisfits) {
  RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  EXPECT_EQ(htmlPage(r, {}).find("Tilt test"), std::string::npos);
  const struct {
    const char* better;
    const char* words;
  } cases[] = {{"after", "after back-tilting: the faults slipped before the tilting"},
               {"before", "before back-tilting: the faults slipped after the tilting"},
               {"neither", "neither: the misfits differ"},
               {"", "<td>\xe2\x80\x94</td>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.better);
    TiltTest t;
    t.dipDirection = 90;
    t.dip = 32.5;
    t.overturned = c.better[0] == 'b';
    t.misfitAfter = 0.0059;
    if (c.better[0] != 0) t.misfitBefore = 0.0421;
    t.better = c.better;
    r.tilt = t;
    const std::string page = htmlPage(r, {});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(page.c_str()));
    EXPECT_NE(page.find("<h2>Tilt test</h2>"), std::string::npos);
    EXPECT_NE(page.find(c.better[0] == 'b' ? "<td>90/32.5 overturned</td>" : "<td>90/32.5</td>"), std::string::npos);
    EXPECT_NE(page.find("<th>Misfit after back-tilting</th><td>0.0059 rad\xc2\xb2</td>"), std::string::npos);
    EXPECT_NE(page.find(c.better[0] ? "<th>Misfit before back-tilting</th><td>0.0421 rad\xc2\xb2</td>"
                                    : "<th>Misfit before back-tilting</th><td>\xe2\x80\x94</td>"),
              std::string::npos);
    EXPECT_NE(page.find(c.words), std::string::npos);
  }
  // Each datum back-tilted by its own bedding: no one bedding to give.
  r.tilt->perDatum = true;
  EXPECT_NE(htmlPage(r, {}).find("<td>each datum's own (the table's bedding columns)</td>"), std::string::npos);
}

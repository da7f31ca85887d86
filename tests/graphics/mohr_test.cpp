// Mohr points checked against the traction of the tensor written as a matrix.
#include "graphics/mohr.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/label_room.hpp"
#include "graphics/pictures.hpp"
#include "result_fixture.hpp"

using namespace graphics;

namespace {

// Principal axes of a tensor turned about the vertical by 30 degrees and
// tilted: an orthonormal triple.
std::array<V3, 3> tiltedAxes() {
  const V3 a1 = lineVector(250, 82);
  const V3 a3 = lineVector(340, 0);
  return {a1, cross(a3, a1), a3};
}

}  // namespace

TEST(Mohr, PointOfAKnownPlane) {
  const double R = 0.3;
  const std::array<double, 3> values{(2 - R) / 3, (2 * R - 1) / 3, -(1 + R) / 3};
  const auto axes = tiltedAxes();
  const auto mix = [&](double l1, double l2, double l3) {
    return V3{l1 * axes[0].x + l2 * axes[1].x + l3 * axes[2].x,
              l1 * axes[0].y + l2 * axes[1].y + l3 * axes[2].y,
              l1 * axes[0].z + l2 * axes[1].z + l3 * axes[2].z};
  };
  const double h = std::sqrt(0.5);
  const struct {
    V3 n;
    double sn, tau;
  } cases[] = {
      {axes[0], 1, 0},               // normal along sigma1: no shear
      {axes[1], R, 0},               // along sigma2
      {axes[2], 0, 0},               // along sigma3
      {mix(h, 0, h), 0.5, 0.5},      // 45 degrees from sigma1 and sigma3: top of the big circle
      {mix(0, h, h), R / 2, R / 2},  // top of the sigma2-sigma3 circle
      {mix(-h, -h, 0), (1 + R) / 2, (1 - R) / 2},
  };
  for (const auto& c : cases) {
    const MohrPoint p = mohrPoint(values, axes, c.n);
    EXPECT_NEAR(p.normal, c.sn, 1e-12);
    EXPECT_NEAR(p.shear, c.tau, 1e-9);
  }
}

TEST(Mohr, AnyPlaneFallsBetweenTheCircles) {
  const double R = 0.62;
  const std::array<double, 3> v{2.0, 2 * R, 0.0};  // sigma1 = 2, sigma3 = 0
  const auto axes = tiltedAxes();
  const auto circles = mohrCircles(R);
  EXPECT_NEAR(circles[0].centre, R / 2, 1e-15);
  EXPECT_NEAR(circles[1].radius, 0.5, 1e-15);
  EXPECT_NEAR(circles[2].centre - circles[2].radius, R, 1e-15);
  // Traction of the matrix T = sum s_k a_k a_k^T against the point.
  for (int i = 0; i < 40; ++i) {
    const V3 n = unit({std::sin(i * 1.3), std::cos(i * 0.7), -0.2 - std::fabs(std::sin(i * 2.1))});
    double t[3] = {0, 0, 0};
    const double nn[3] = {n.x, n.y, n.z};
    for (int k = 0; k < 3; ++k) {
      const double a[3] = {axes[static_cast<std::size_t>(k)].x, axes[static_cast<std::size_t>(k)].y,
                           axes[static_cast<std::size_t>(k)].z};
      const double an = a[0] * nn[0] + a[1] * nn[1] + a[2] * nn[2];
      for (int j = 0; j < 3; ++j) t[j] += v[static_cast<std::size_t>(k)] * an * a[j];
    }
    const double sn = t[0] * nn[0] + t[1] * nn[1] + t[2] * nn[2];
    const double tau = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2] - sn * sn);
    const MohrPoint p = mohrPoint(v, axes, n);
    EXPECT_NEAR(p.normal, sn / 2, 1e-12);
    EXPECT_NEAR(p.shear, tau / 2, 1e-9);
    auto dist = [&](const MohrCircle& c) { return std::hypot(p.normal - c.centre, p.shear); };
    EXPECT_LE(dist(circles[1]), circles[1].radius + 1e-9);
    EXPECT_GE(dist(circles[0]), circles[0].radius - 1e-9);
    EXPECT_GE(dist(circles[2]), circles[2].radius - 1e-9);
  }
  // Equal sigma1 and sigma3: the origin.
  const MohrPoint flat = mohrPoint({1, 1, 1}, axes, axes[0]);
  EXPECT_EQ(flat.normal, 0);
  EXPECT_EQ(flat.shear, 0);
}

// The diagram of 300 data: numbers drawn only where they meet no point and
// no other number; every point names its datum on hover; the points above
// the friction line are those with tau > mu sigma_n, and the tinted region
// and the line follow --friction.
TEST(MohrDiagram, LabelsNeverOverlapAndTheFrictionLineMarksItsData) {
  graphics_test::ResultSpec spec = graphics_test::normalExample();
  spec.options.count = 300;
  const RunResult r = graphics_test::makeResult(spec);
  for (const double mu : {0.6, 0.85}) {
    PlotOptions o;
    o.friction = mu;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(mohrSvg(r, o).c_str()));
    std::vector<Box> taken;
    std::size_t points = 0, above = 0, expectedAbove = 0;
    for (const auto& x : doc.select_nodes("//circle[contains(@class,'mp')][@data-datum]")) {
      const pugi::xml_node c = x.node();
      const double cx = c.attribute("cx").as_double(), cy = c.attribute("cy").as_double();
      taken.push_back({cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5});
      EXPECT_NE(std::string(c.child_value("title")).find("datum " + std::string(c.attribute("data-datum").value())),
                std::string::npos);
      above += std::string(c.attribute("class").value()).find("above") != std::string::npos;
      ++points;
    }
    for (const DatumFinding& f : r.findings->data) expectedAbove += f.mohrShear > mu * f.mohrNormal;
    EXPECT_EQ(points, 300u);
    EXPECT_EQ(above, expectedAbove);
    EXPECT_GT(above, 0u);
    EXPECT_LT(above, 300u);
    std::size_t labels = 0;
    for (const auto& x : doc.select_nodes("//text[@data-datum]")) {
      const pugi::xml_node t = x.node();
      const double w = 5.6 * static_cast<double>(std::string(t.text().get()).size());
      const bool end = std::string(t.attribute("text-anchor").value()) == "end";
      const double left = t.attribute("x").as_double() - (end ? w : 0);
      const Box b{left, t.attribute("y").as_double() - 8, left + w, t.attribute("y").as_double() + 1};
      for (const Box& o2 : taken) EXPECT_FALSE(overlap(b, o2)) << t.text().get();
      taken.push_back(b);
      ++labels;
    }
    EXPECT_GT(labels, 50u);
    EXPECT_LT(labels, 300u);
    EXPECT_TRUE(doc.select_node(("//text[.='\xce\xbc = " + std::string(mu == 0.6 ? "0.60" : "0.85") + "']").c_str()));
  }
}

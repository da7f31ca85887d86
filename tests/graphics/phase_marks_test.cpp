// A site separated into stress phases on the pictures: every datum's marks in
// its phase's colour and class, the outliers of the separation grey with the
// mark of a datum left out, each phase's axes where its tensor puts them, and
// a key naming the phases.
#include "graphics/phase_marks.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "graphics/pictures.hpp"
#include "graphics/svg_text.hpp"
#include "result_fixture.hpp"

namespace {

using namespace graphics;

// The example's normal faults (phase 1) and 20 strike-slip faults numbered
// from 101 (phase 2), each with its own tensor; data 3 and 104 outliers of
// the separation. Datum 5 is left out of the answer's best but in phase 1.
RunResult twoPhaseSite() {
  RunResult r = graphics_test::makeResult(graphics_test::normalExample());
  graphics_test::ResultSpec b;
  b.tensor = {{45, 5}, {135, 0}, 0.5};
  b.options.count = 20;
  b.options.seed = 22;
  b.options.noiseDeg = 3;
  b.options.firstNumber = 101;
  const RunResult other = graphics_test::makeResult(b);
  const std::size_t first = r.data.size();
  r.data.insert(r.data.end(), other.data.begin(), other.data.end());
  r.findings->data.insert(r.findings->data.end(), other.findings->data.begin(), other.findings->data.end());
  PhaseSeparation p;
  p.chosenK = 2;
  for (const int id : {1, 2}) {
    StressPhase ph;
    ph.id = id;
    ph.tensor = (id == 1 ? r : other).findings->tensor;
    p.phases.push_back(ph);
  }
  for (std::size_t i = 0; i < r.data.size(); ++i) {
    const int number = r.data[i].number;
    p.phaseOf.push_back(number == 3 || number == 104 ? 0 : i < first ? 1 : 2);
    if (p.phaseOf.back() > 0) ++p.phases[static_cast<std::size_t>(p.phaseOf.back() - 1)].members;
    if (number == 5) r.findings->data[i].kept = false;
  }
  r.phases = p;
  return r;
}

bool hasClass(const pugi::xml_node& e, const std::string& c) {
  const std::string all = " " + std::string(e.attribute("class").value()) + " ";
  return all.find(" " + c + " ") != std::string::npos;
}

TEST(PhaseMarks, EveryDatumInItsPhasesColourAndTheKeyNamesThePhases) {
  const RunResult r = twoPhaseSite();
  std::map<int, int> phaseOf;
  for (std::size_t i = 0; i < r.data.size(); ++i) phaseOf[r.data[i].number] = r.phases->phaseOf[i];
  EXPECT_NE(phaseColour(1), phaseColour(2));
  EXPECT_NE(phaseColour(1), phaseColour(0));
  EXPECT_NE(phaseColour(2), phaseColour(0));

  const struct {
    const char* name;
    std::string svg;
    std::set<std::string> marks;  // classes every datum has one of each
  } pictures[] = {
      {"planes", stereonetSvg(r), {"gc", "slip"}},
      {"poles", tangentLineationSvg(r), {"pole", "tl"}},
      {"mohr", mohrSvg(r), {"mp"}},
  };
  for (const auto& pic : pictures) {
    SCOPED_TRACE(pic.name);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(pic.svg.c_str()));
    std::map<int, std::set<std::string>> seen;  // datum: its marks drawn
    for (const pugi::xpath_node& x : doc.select_nodes("//*[@data-datum]")) {
      const pugi::xml_node e = x.node();
      const int number = e.attribute("data-datum").as_int();
      const int phase = phaseOf.at(number);
      const std::string cls = phase == 0 ? "phase-none" : "phase" + std::to_string(phase);
      std::string mark;
      for (const std::string& m : pic.marks) mark = hasClass(e, m) ? m : mark;
      if (mark.empty()) continue;  // numbers of the Mohr diagram
      seen[number].insert(mark);
      EXPECT_TRUE(hasClass(e, cls)) << number << ": " << e.attribute("class").value();
      EXPECT_EQ(hasClass(e, "phase1") + hasClass(e, "phase2") + hasClass(e, "phase-none"), 1) << number;
      // Its colour: the stroke of a hollow mark, else the fill or stroke.
      const std::string stroke = e.attribute("stroke").value(), fill = e.attribute("fill").value();
      EXPECT_TRUE(stroke == phaseColour(phase) || fill == phaseColour(phase)) << number << " " << stroke << " " << fill;
      // The outliers of the separation hollow, the others filled, whatever
      // the answer's best.
      if (mark != "gc" && !hasClass(e, "half")) {
        EXPECT_EQ(fill == "#fff", phase == 0) << number;
      }
      if (pic.marks.count("mp") == 0) {
        EXPECT_EQ(hasClass(e, "out"), phase == 0) << number;
      }
    }
    EXPECT_EQ(seen.size(), r.data.size());
    for (const auto& [number, marks] : seen) EXPECT_EQ(marks, pic.marks) << number;

    // The key: one entry per phase with its members, then the outliers.
    std::vector<std::string> entries;
    for (const pugi::xpath_node& x : doc.select_nodes("//*[@class='phase-key']//*[contains(@class,'phase-entry')]")) {
      entries.push_back(x.node().attribute("class").value() + std::string(": ") + x.node().child_value("text"));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"phase-entry phase1: phase 1, 29 data",
                                                 "phase-entry phase2: phase 2, 19 data",
                                                 "phase-entry phase-none: outliers, 2 data"}));
    EXPECT_EQ(pic.svg.find("Deviation of the slip"), std::string::npos);
  }

  // Each phase's axes on both nets: a small star centred on the projection
  // of its tensor's axis, one branch up, numbered, titled with the phase.
  for (const std::string& svg : {stereonetSvg(r), tangentLineationSvg(r)}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(svg.c_str()));
    const pugi::xml_node prim = doc.select_node("//*[@class='prim']").node();
    const double cx = prim.attribute("cx").as_double(), cy = prim.attribute("cy").as_double(),
                 R = prim.attribute("r").as_double();
    int stars = 0;
    for (const pugi::xpath_node& x : doc.select_nodes("//*[contains(@class,'phase-axis ')]")) {
      const pugi::xml_node g = x.node();
      const int id = g.attribute("data-phase").as_int(), k = g.attribute("data-axis").as_int();
      ASSERT_TRUE(id == 1 || id == 2) << id;
      ASSERT_TRUE(k >= 1 && k <= 3) << k;
      const PrincipalAxis& a = r.phases->phases[static_cast<std::size_t>(id - 1)].tensor.sigma[k - 1];
      EXPECT_TRUE(hasClass(g, "phase" + std::to_string(id)));
      EXPECT_EQ(std::string(g.child_value("title")),
                "phase " + std::to_string(id) + ", " + kSigma[k - 1] + " " + lineText(a.azimuth, a.plunge));
      EXPECT_EQ(std::string(g.child_value("text")), std::to_string(k));
      EXPECT_EQ(std::string(g.child("path").attribute("fill").value()), phaseColour(id));
      const P2 p = projectLine(a.azimuth, a.plunge);
      double x0 = 0, y0 = 0;
      ASSERT_EQ(std::sscanf(g.child("path").attribute("d").value(), "M%lf,%lf", &x0, &y0), 2);
      EXPECT_NEAR(x0, cx + R * p.x, 0.15) << id << " " << k;
      EXPECT_NEAR(y0, cy - R * p.y - 8, 0.15) << id << " " << k;
      ++stars;
    }
    EXPECT_EQ(stars, 6);
  }

  // Without the separation, none of it.
  RunResult plain = r;
  plain.phases.reset();
  for (const std::string& svg : {stereonetSvg(plain), tangentLineationSvg(plain), mohrSvg(plain)}) {
    EXPECT_EQ(svg.find("phase"), std::string::npos);
  }
}

}  // namespace

// The page and the pictures read back with an XML parser: one mark of each
// kind per datum, the three axes, the threshold, nothing fetched from outside.
#include "graphics/html_page.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>

#include "graphics/pictures.hpp"
#include "graphics/svg_text.hpp"
#include "result_fixture.hpp"
#include "verify/findings.hpp"

using namespace graphics;
using graphics_test::makeResult;
using graphics_test::normalExample;

namespace {

bool hasClass(const pugi::xml_node& n, const char* cls) {
  const std::string c = std::string(" ") + n.attribute("class").value() + " ";
  return c.find(std::string(" ") + cls + " ") != std::string::npos;
}

// Elements of the given name and class under 'root', by datum number.
std::multiset<int> marks(const pugi::xml_node& root, const char* element, const char* cls) {
  std::multiset<int> numbers;
  for (const auto& x : root.select_nodes((std::string(".//") + element).c_str())) {
    const pugi::xml_node n = x.node();
    if (!hasClass(n, cls)) continue;
    EXPECT_FALSE(n.attribute("data-datum").empty()) << element << "." << cls;
    numbers.insert(n.attribute("data-datum").as_int());
  }
  return numbers;
}

pugi::xml_node svgOfClass(const pugi::xml_node& root, const char* cls) {
  for (const auto& x : root.select_nodes(".//svg")) {
    if (hasClass(x.node(), cls)) return x.node();
  }
  return {};
}

// Parse as XML; the page's XHTML namespace is dropped by pugixml's plain names.
void parse(pugi::xml_document& doc, const std::string& text) {
  const auto ok = doc.load_string(text.c_str(), pugi::parse_default | pugi::parse_doctype);
  ASSERT_TRUE(ok) << ok.description() << " at offset " << ok.offset << ": "
                  << text.substr(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, ok.offset - 60)), 120);
}

}  // namespace

TEST(Page, OneMarkOfEachKindPerDatum) {
  const RunResult r = makeResult(normalExample());
  PageExtras x;
  x.date = "2024-05-01";
  x.regime = "normal";
  x.shmax = 160;
  pugi::xml_document doc;
  parse(doc, htmlPage(r, x));

  std::multiset<int> all;
  int left = 0;
  for (const DatumResult& d : r.data) {
    all.insert(d.number);
    left += !d.kept;
  }
  ASSERT_EQ(all.size(), 30u);
  ASSERT_GT(left, 0);

  const pugi::xml_node net = svgOfClass(doc, "stereonet");
  ASSERT_TRUE(net);
  EXPECT_EQ(marks(net, "polyline", "gc"), all);
  EXPECT_EQ(marks(net, "path", "slip"), all);
  EXPECT_EQ(net.select_nodes(".//path[@data-axis]").size(), 3u);
  EXPECT_EQ(net.select_nodes(".//path[@class='shmax']").size(), 2u);
  // Left-out data are drawn lighter: their marks carry the class "out".
  int outCircles = 0;
  for (const auto& p : net.select_nodes(".//polyline")) outCircles += hasClass(p.node(), "out");
  EXPECT_EQ(outCircles, left);

  const pugi::xml_node tl = svgOfClass(doc, "tangent-lineation");
  EXPECT_EQ(marks(tl, "circle", "pole"), all);
  EXPECT_EQ(marks(tl, "path", "tl"), all);
  EXPECT_EQ(tl.select_nodes(".//path[@data-axis]").size(), 3u);

  // Mohr: every datum numbered, kept filled, the others white.
  const pugi::xml_node mohr = svgOfClass(doc, "mohr-diagram");
  EXPECT_EQ(marks(mohr, "circle", "mp"), all);
  EXPECT_EQ(mohr.select_nodes(".//path[@class='mohr']").size(), 3u);
  std::map<int, bool> kept;
  for (const DatumResult& d : r.data) kept[d.number] = d.kept;
  for (const auto& p : mohr.select_nodes(".//circle[@data-datum]")) {
    const bool hollow = std::string(p.node().attribute("fill").value()) == "#fff";
    EXPECT_EQ(hollow, !kept[p.node().attribute("data-datum").as_int()]);
  }
  std::set<std::string> labels;
  for (const auto& t : mohr.select_nodes(".//text[@data-datum]")) labels.insert(t.node().text().get());
  EXPECT_EQ(labels.size(), 30u);

  // Histogram: one box per datum, the threshold drawn, counts add up.
  const pugi::xml_node histo = svgOfClass(doc, "histogram");
  EXPECT_EQ(marks(histo, "rect", "box"), all);
  EXPECT_EQ(histo.select_nodes(".//path[@class='threshold']").size(), 2u);

  // Table: one row per datum, in file order.
  const auto rows = doc.select_nodes("//table[@class='data']/tbody/tr");
  ASSERT_EQ(rows.size(), r.data.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].node().attribute("data-datum").as_int(), r.data[i].number);
  }
  // Answer, warnings and header.
  EXPECT_TRUE(doc.select_node("//div[@class='warnings']"));
  EXPECT_TRUE(doc.select_node("//span[.='Date: 2024-05-01']"));
  EXPECT_TRUE(doc.select_node("//table[@class='answer']"));
  EXPECT_TRUE(doc.select_node("//td[.='normal']"));
  EXPECT_TRUE(doc.select_node("//td[.='160\xc2\xb0']"));
}

TEST(Page, NeedsNothingFromOutside) {
  const RunResult r = makeResult(normalExample());
  const std::string page = htmlPage(r, {});
  pugi::xml_document doc;
  parse(doc, page);
  for (const auto& x : doc.select_nodes("//*[@src or @href]")) {
    ADD_FAILURE() << "reference in <" << x.node().name() << ">";
  }
  EXPECT_EQ(doc.select_nodes("//link").size(), 0u);
  // Only the namespace names hold a URL.
  std::size_t at = 0;
  while ((at = page.find("http", at)) != std::string::npos) {
    const std::string s = page.substr(at, 40);
    EXPECT_TRUE(s.rfind("http://www.w3.org/1999/xhtml", 0) == 0 ||
                s.rfind("http://www.w3.org/2000/svg", 0) == 0)
        << s;
    ++at;
  }
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
}

TEST(Page, TextFromTheFilesIsEscapedAndMissingPartsAreDashes) {
  auto spec = normalExample();
  spec.title = "A <b>&amp; \"site\" 'x'";
  spec.nearest = false;
  RunResult r = makeResult(spec);
  r.data[0].label = "<&>";
  r.warnings.push_back({"d<at>.dat", 0, "a & b"});
  pugi::xml_document doc;
  parse(doc, htmlPage(r, {}));
  EXPECT_STREQ(doc.select_node("//h1").node().text().get(), "A <b>&amp; \"site\" 'x'");
  EXPECT_TRUE(doc.select_node("//li[.='d<at>.dat: a & b']"));
  // No regime, no SHmax given: dashes, and no SHmax arrows.
  EXPECT_TRUE(doc.select_node("//td[.='\xe2\x80\x94']"));
  EXPECT_EQ(doc.select_nodes("//path[@class='shmax']").size(), 0u);
  // No nearest tensors: no such columns.
  EXPECT_EQ(doc.select_node("//table[@class='data']/thead/tr").node().select_nodes("th").size(), 11u);

  // A run that stopped: the page still parses, says so and draws the data.
  RunResult stopped = makeResult(spec);
  stopped.stage3.reset();
  stopped.errors.reset();
  stopped.findings.reset();
  stopped.exitStatus = 1;
  stopped.error = "examples/normal.dat:7: dip: not a number";
  pugi::xml_document doc2;
  parse(doc2, htmlPage(stopped, {}));
  EXPECT_TRUE(doc2.select_node("//div[@class='error']"));
  EXPECT_EQ(doc2.select_nodes("//svg//path[@data-axis]").size(), 0u);
  EXPECT_EQ(doc2.select_nodes("//svg//polyline[@data-datum]").size(), 30u);
}

TEST(Page, BootstrapAndCalibratedErrorsWhenGiven) {
  const RunResult r = makeResult(normalExample());
  PageExtras x;
  BootstrapResult b;
  for (int i = 0; i < 50; ++i) b.samples.push_back({Line{250.0 + i % 7, 80}, Line{70, 8}, Line{340, 1.0 * (i % 3)}});
  b.coneDeg = {9, 12, 6};
  b.Rlow = 0.2;
  b.Rhigh = 0.41;
  b.level = "95 %";
  x.bootstrap = b;
  x.calibrated = CalibratedErrors{{8, 11, 5}, 0.09, "95 %"};
  pugi::xml_document doc;
  parse(doc, htmlPage(r, x));
  EXPECT_EQ(svgOfClass(doc, "stereonet").select_nodes(".//circle[contains(@class,'boot')]").size(), 150u);
  EXPECT_TRUE(doc.select_node("//td[.='0.20 to 0.41']"));
  EXPECT_TRUE(doc.select_node("//th[.='Calibrated cone (95 %)']"));
}

// When the verification search found a lower misfit, the answer table, the
// stereonet's axes and every datum's deviation give its tensor; the page says
// once where the answer comes from.
TEST(Page, RecommendedTensorWhenTheVerificationReplacedTheFinalOne) {
  RunResult r = makeResult(normalExample());
  Recommendation rec;
  rec.block = *r.stage3;
  rec.block.sigma[1].azimuth = 123.0f;
  rec.source = "verification search";
  r.recommended = rec;
  verify::settleAnswer(r);
  pugi::xml_document doc;
  parse(doc, htmlPage(r, PageExtras{}));
  EXPECT_TRUE(doc.select_node("//h2[.='Answer']"));
  EXPECT_NE(std::string(doc.select_node("//p[contains(@class,'source')]").node().child_value()).find(
                "found by the verification search"),
            std::string::npos);
  EXPECT_TRUE(doc.select_node("//table[@class='answer']//td[.='123\xc2\xb0']"));
  const std::string net = stereonetSvg(r);
  EXPECT_NE(net.find("123/"), std::string::npos);
  // The errors of the report belong to the four-stage tensor: not shown.
  EXPECT_FALSE(doc.select_node("//th[.='Error of trend']"));
  // The table's deviations and kept flags are the answer's.
  const auto rows = doc.select_nodes("//table[@class='data']/tbody/tr");
  ASSERT_EQ(rows.size(), r.data.size());
  for (std::size_t i = 0; i < r.data.size(); ++i) {
    const pugi::xml_node row = rows[i].node();
    const double shown = row.select_node("td[@data-v and not(@class)]").node().attribute("data-v").as_double();
    EXPECT_NEAR(shown, r.findings->data[i].deviation * 180 / 3.14159265358979323846, 0.001) << i;
    EXPECT_EQ(std::string(row.attribute("class").value()) == "out", !r.findings->data[i].kept) << i;
  }
  // Without a verification, the final tensor, with its calibrated errors.
  r.recommended.reset();
  verify::settleAnswer(r);
  pugi::xml_document plain;
  parse(plain, htmlPage(r, PageExtras{}));
  EXPECT_NE(std::string(plain.select_node("//p[contains(@class,'source')]").node().child_value()).find(
                "four-stage search"),
            std::string::npos);
  EXPECT_FALSE(plain.select_node("//table[@class='answer']//td[.='123\xc2\xb0']"));
  EXPECT_TRUE(plain.select_node("//th[.='Error of trend']"));
}

TEST(Page, ThreeHundredDataStayUnderOneMegabyte) {
  auto spec = normalExample();
  spec.options.count = 300;
  spec.options.firstNumber = 1;
  const RunResult r = makeResult(spec);
  ASSERT_EQ(r.data.size(), 300u);
  const std::string page = htmlPage(r, {});
  EXPECT_LT(page.size(), 1000000u);
  pugi::xml_document doc;
  parse(doc, page);
  EXPECT_EQ(doc.select_nodes("//svg//polyline[@data-datum]").size(), 300u);
}

TEST(Pictures, StandaloneDocumentsCarryTheirStyle) {
  const RunResult r = makeResult(normalExample());
  const auto files = svgFiles(r, {});
  ASSERT_EQ(files.size(), 4u);
  for (const SvgFile& f : files) {
    pugi::xml_document doc;
    parse(doc, f.text);
    EXPECT_STREQ(doc.document_element().name(), "svg") << f.name;
    EXPECT_STREQ(doc.document_element().attribute("xmlns").value(), "http://www.w3.org/2000/svg");
    EXPECT_NE(std::string(doc.document_element().child_value("style")).find("svg.pic"),
              std::string::npos)
        << f.name;
    EXPECT_EQ(f.text.rfind("<?xml", 0), 0u);
  }
}

TEST(BatchIndex, OneRowPerSiteWithItsNet) {
  const RunResult a = makeResult(normalExample());
  RunResult failed = a;
  failed.stage3.reset();
  failed.findings.reset();
  failed.error = "site-b.dat:3: strike: not a number";
  const std::vector<SiteRow> sites = {{"site-a", "site-a.html", &a, "normal", 160.0},
                                      {"site-b", "site-b.html", &failed, std::nullopt, std::nullopt},
                                      {"site-c", "", nullptr, std::nullopt, std::nullopt}};
  pugi::xml_document doc;
  parse(doc, batchIndexPage(sites, "2024-05-01"));
  const auto rows = doc.select_nodes("//table[@class='sites']/tbody/tr");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].node().select_nodes(".//svg").size(), 1u);
  EXPECT_STREQ(rows[0].node().select_node(".//a").node().attribute("href").value(), "site-a.html");
  EXPECT_TRUE(rows[0].node().select_node(".//td[.='250/82']"));
  EXPECT_TRUE(rows[1].node().select_node(".//td[.='site-b.dat:3: strike: not a number']"));
  EXPECT_EQ(rows[2].node().select_nodes(".//svg").size(), 0u);
}

TEST(SvgText, NumbersAndEscapes) {
  EXPECT_EQ(num(-0.04, 1), "0.0");
  EXPECT_EQ(num(2.26, 1), "2.3");
  EXPECT_EQ(num(-1.5, 0), "-2");
  EXPECT_EQ(num(1e7, 1), "10000000.0");
  EXPECT_EQ(escapeXml("a<b>&\"c'\x01"), "a&lt;b&gt;&amp;&quot;c&#39;?");
  EXPECT_EQ(deviationColour(0), "#1d4ea8");
  EXPECT_EQ(deviationColour(90), deviationColour(170));
  EXPECT_EQ(deviationColour(-3), deviationColour(0));
}

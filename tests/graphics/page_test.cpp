// The page and the pictures read back with an XML parser: one mark of each
// kind per datum, the three axes, the threshold, nothing fetched from outside.
#include "graphics/html_page.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/pictures.hpp"
#include "graphics/svg_text.hpp"
#include "result_fixture.hpp"
#include "verify/findings.hpp"

using namespace graphics;
using graphics_test::makeResult;
using graphics_test::normalExample;
using namespace std::string_literals;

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

// Every character of TEXT well-formed UTF-8 and one that XML 1.0 allows and
// a reader sees: tab, line feed, carriage return, U+0020 to U+007E, U+00A0
// to U+FFFD but the surrogates, U+10000 and beyond (not the other C0
// controls, DEL, the C1 controls, U+FFFE or U+FFFF).
::testing::AssertionResult xmlCharacters(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned c = static_cast<unsigned char>(text[i]);
    const int more = c < 0x80 ? 0
                     : (c & 0xE0) == 0xC0 ? 1
                     : (c & 0xF0) == 0xE0 ? 2
                     : (c & 0xF8) == 0xF0 ? 3
                                          : -1;
    if (more < 0 || i + static_cast<std::size_t>(more) >= text.size())
      return ::testing::AssertionFailure() << "not UTF-8 at byte " << i;
    char32_t cp = more == 0 ? c : (c & (0x3Fu >> more));
    for (int k = 1; k <= more; ++k) {
      const unsigned b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) return ::testing::AssertionFailure() << "not UTF-8 at byte " << i;
      cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (cp < kLeast[more] || cp > 0x10FFFF || surrogate)
      return ::testing::AssertionFailure() << "not UTF-8 at byte " << i;
    const bool seen = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp < 0x7F) ||
                      (cp >= 0xA0 && cp <= 0xFFFD) || cp >= 0x10000;
    if (!seen) {
      return ::testing::AssertionFailure() << "U+" << std::hex << static_cast<unsigned>(cp) << " at byte "
                                           << std::dec << i << ": " << text.substr(i > 30 ? i - 30 : 0, 60);
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return ::testing::AssertionSuccess();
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
  EXPECT_EQ(marks(net, "path", "gc"), all);
  EXPECT_EQ(marks(net, "path", "slip"), all);
  EXPECT_EQ(net.select_nodes(".//path[@data-axis]").size(), 3u);
  EXPECT_EQ(net.select_nodes(".//path[@class='shmax']").size(), 2u);
  // Left-out data are drawn lighter: their marks carry the class "out".
  int outCircles = 0;
  for (const auto& p : net.select_nodes(".//path[@data-datum]"))
    outCircles += hasClass(p.node(), "gc") && hasClass(p.node(), "out");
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
  for (const auto& p : mohr.select_nodes(".//circle[@data-datum][contains(@class,'mp')]")) {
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
  r.warnings.push_back({"d<at>.dat", 0, "a & b", "", {}});
  pugi::xml_document doc;
  parse(doc, htmlPage(r, {}));
  EXPECT_STREQ(doc.select_node("//h1").node().text().get(), "A <b>&amp; \"site\" 'x'");
  EXPECT_TRUE(doc.select_node("//li[.='d<at>.dat: a & b']"));
  // No regime, no SHmax given: dashes, and no SHmax arrows.
  EXPECT_TRUE(doc.select_node("//td[.='\xe2\x80\x94']"));
  EXPECT_EQ(doc.select_nodes("//path[@class='shmax']").size(), 0u);
  // No nearest tensors: no such columns.
  EXPECT_EQ(doc.select_node("//table[@class='data']/thead/tr").node().select_nodes("th").size(), 16u);

  // A table's text ids and unused columns, a column each, as written (a
  // datum without one of them leaves its cell empty).
  RunResult table = makeResult(spec);
  table.data[0].id = "LM-01 <a>";
  table.data[0].fields = {{"notes", "calcite & quartz"}, {"outcrop", "\xc3\xa9" "boulis"}};
  table.data[1].fields = {{"outcrop", "road cut"}};
  pugi::xml_document withFields;
  parse(withFields, htmlPage(table, {}));
  EXPECT_TRUE(withFields.select_node("//table[@class='data']/thead/tr/th[.='Id']"));
  EXPECT_TRUE(withFields.select_node("//table[@class='data']/thead/tr/th[.='notes']"));
  const auto first = withFields.select_nodes("//table[@class='data']/tbody/tr[1]/td");
  const auto second = withFields.select_nodes("//table[@class='data']/tbody/tr[2]/td");
  ASSERT_EQ(first.size(), 19u);
  EXPECT_STREQ(first[16].node().text().get(), "LM-01 <a>");
  EXPECT_STREQ(first[17].node().text().get(), "calcite & quartz");
  EXPECT_STREQ(first[18].node().text().get(), "\xc3\xa9" "boulis");
  EXPECT_STREQ(second[17].node().text().get(), "");
  EXPECT_STREQ(second[18].node().text().get(), "road cut");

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
  EXPECT_EQ(doc2.select_nodes("//svg//path[contains(@class,'gc')][@data-datum]").size(), 30u);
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
  EXPECT_EQ(svgOfClass(doc, "stereonet").select_nodes(".//g[@class='boot-cloud']/*").size(), 150u);
  EXPECT_TRUE(doc.select_node("//svg[contains(@class,'stereonet')]//text[.='all 50 resamples']"));
  EXPECT_TRUE(doc.select_node("//td[.='0.20 to 0.41']"));
  EXPECT_TRUE(doc.select_node("//th[.='Calibrated cone (95 %)']"));
}

// An error or a cone wider than 90 degrees, or an error of R above 1, tells
// nothing of the axis or of R: the answer table (the confidence) and the
// table of the report's errors say "undetermined" in its place, print the
// values up to those bounds, and keep "unbounded" for an error the data
// leave infinite.
TEST(Page, MeaninglessErrorsAreUndetermined) {
  RunResult r = makeResult(normalExample());
  ASSERT_TRUE(r.findings && r.findings->errors);
  AnswerErrors& e = *r.findings->errors;
  e.azimuthDeg[0] = 1620.5, e.azimuthDeg[1] = 90, e.azimuthDeg[2] = 4.2;
  e.plungeDeg[0] = 90.1, e.plungeDeg[1] = std::numeric_limits<double>::infinity(), e.plungeDeg[2] = 3;
  e.R = 1.5;
  PageExtras x;
  x.calibrated = CalibratedErrors{{8, 135.2, 90}, 1.0, "68 %"};
  BootstrapResult b;
  b.samples.push_back({Line{250, 80}, Line{70, 8}, Line{340, 1}});
  b.coneDeg = {91, 12, 6};
  b.Rlow = 0.2, b.Rhigh = 0.41;
  b.level = "68 %";
  x.bootstrap = b;
  Confidence& c = *r.findings->confidence;
  c.cone68Deg[1] = std::numeric_limits<double>::infinity();
  c.cone95Deg[1] = std::numeric_limits<double>::infinity();
  pugi::xml_document doc;
  parse(doc, htmlPage(r, x));
  // The answer table: the confidence, an undetermined cone said so.
  const auto answerRows = doc.select_nodes("//table[@class='answer']/tbody/tr");
  ASSERT_EQ(answerRows.size(), 4u);
  const auto sigma2 = answerRows[1].node().select_nodes("td");
  ASSERT_EQ(sigma2.size(), 6u);
  EXPECT_STREQ(sigma2[4].node().text().get(), "undetermined");
  EXPECT_STREQ(sigma2[5].node().text().get(), "undetermined");
  EXPECT_NE(std::string(answerRows[0].node().select_nodes("td")[5].node().text().get()), "undetermined");
  // The report's errors and the cones made from them, apart: error of
  // trend, error of plunge, calibrated cone, bootstrap cone.
  const auto rows = doc.select_nodes("//table[@class='errors']/tbody/tr");
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::vector<std::string>> axes = {
      {"undetermined", "undetermined", "8.0\xc2\xb0", "undetermined"},
      {"\xc2\xb1" "90.0\xc2\xb0", "unbounded", "undetermined", "12.0\xc2\xb0"},
      {"\xc2\xb1" "4.2\xc2\xb0", "\xc2\xb1" "3.0\xc2\xb0", "90.0\xc2\xb0", "6.0\xc2\xb0"},
  };
  for (std::size_t k = 0; k < 3; ++k) {
    const auto cells = rows[k].node().select_nodes("td");
    ASSERT_EQ(cells.size(), 5u);
    for (std::size_t c = 0; c < 4; ++c) {
      EXPECT_STREQ(cells[1 + c].node().text().get(), axes[k][c].c_str()) << "axis " << k + 1 << ", column " << c;
    }
  }
  // R: the least-squares error, the calibrated one (1 is still a value), the bootstrap interval.
  const auto cells = rows[3].node().select_nodes("td");
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_STREQ(cells[1].node().text().get(), "undetermined");
  EXPECT_STREQ(cells[2].node().text().get(), "\xc2\xb1" "1.000");
  EXPECT_STREQ(cells[3].node().text().get(), "0.20 to 0.41");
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
  EXPECT_EQ(doc.select_nodes("//svg//path[contains(@class,'gc')][@data-datum]").size(), 300u);
}

TEST(Pictures, StandaloneDocumentsCarryTheirStyle) {
  const RunResult r = makeResult(normalExample());
  const auto files = svgFiles(r, {});
  ASSERT_EQ(files.size(), svgFileNames().size());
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
  EXPECT_STREQ(rows[0].node().select_node(".//a").node().attribute("href").value(), "./site-a.html");
  EXPECT_TRUE(rows[0].node().select_node(".//td[.='250/82']"));
  EXPECT_TRUE(rows[1].node().select_node(".//td[.='site-b.dat:3: strike: not a number']"));
  EXPECT_EQ(rows[2].node().select_nodes(".//svg").size(), 0u);
}

// Bytes of the inputs that are not UTF-8 or not text: the page and every
// picture stay well-formed UTF-8 and XML, Latin-1 read as such (as the JSON
// reads it), control characters shown as \xNN, the text after a NUL kept.
TEST(Page, AnyBytesOfTheInputsGiveWellFormedUtf8AndXml) {
  auto spec = normalExample();
  spec.title = "SITE \xE9t\xE9 \x1B[31m<b>\0end\x9B"s;
  RunResult r = makeResult(spec);
  r.inputs.parametersFile = "p\xC2\x9B.par";  // UTF-8, with the one-character CSI
  r.inputs.dataFile = "d\r\x7F.dat";
  r.inputs.reportFile = "r\xEF\xBF\xBE.txt";  // U+FFFE
  r.data[0].label = "\xFF\x01";
  r.data[1].dipQuadrant = '\xC9';
  r.warnings.push_back({"w\xE9.dat", 3, "bad \x1B]0;x\x07 field", "", {}});
  PageExtras x;
  x.regime = "\x1B[2J";
  const std::string page = htmlPage(r, x);
  EXPECT_TRUE(xmlCharacters(page));
  pugi::xml_document doc;
  parse(doc, page);
  EXPECT_STREQ(doc.select_node("//h1").node().text().get(),
               "SITE \xC3\xA9t\xC3\xA9 \\x1B[31m<b>\\x00end\\x9B");
  EXPECT_STREQ(doc.select_node("//title").node().text().get(), doc.select_node("//h1").node().text().get());
  EXPECT_TRUE(doc.select_node("//code[.='p\\x9B.par']"));
  EXPECT_TRUE(doc.select_node("//code[.='d\\x0D\\x7F.dat']"));
  EXPECT_TRUE(doc.select_node("//code[.='r\xEF\xBF\xBD.txt']"));
  EXPECT_TRUE(doc.select_node("//li[.='w\xC3\xA9.dat:3: bad \\x1B]0;x\\x07 field']"));
  EXPECT_TRUE(doc.select_node("//td[.='\\x1B[2J']"));
  const auto rows = doc.select_nodes("//table[@class='data']/tbody/tr");
  ASSERT_GE(rows.size(), 2u);
  EXPECT_STREQ(rows[0].node().select_node("td[2]").node().text().get(), "\xC3\xBF\\x01");
  EXPECT_STREQ(rows[1].node().select_node("td[6]").node().text().get(), "\xC3\x89");
  for (const SvgFile& f : svgFiles(r, x)) EXPECT_TRUE(xmlCharacters(f.text)) << f.name;

  // The message of a run that stopped, and the index of a batch.
  RunResult stopped = r;
  stopped.findings.reset();
  stopped.exitStatus = 1;
  stopped.error = "quenor: x\0y\x1B[K z\xE9\nquenor: 2 error(s)"s;  // one message a line
  pugi::xml_document doc2;
  parse(doc2, htmlPage(stopped, {}));
  EXPECT_NE(std::string(doc2.select_node("//div[@class='error']").node().child_value()).find(
                "\nquenor: x\\x00y\\x1B[K z\xC3\xA9\nquenor: 2 error(s)"),
            std::string::npos);
  const std::vector<SiteRow> sites = {{"s\xE9\x1B", "s\xE9\x1B.html", &r, "normal", 10.0},
                                      {"t\x01", "t\x01.html", &stopped, std::nullopt, std::nullopt}};
  const std::string index = batchIndexPage(sites, "2024-05-01");
  EXPECT_TRUE(xmlCharacters(index));
  pugi::xml_document doc3;
  parse(doc3, index);
  EXPECT_TRUE(doc3.select_node("//a[.='s\xC3\xA9\\x1B']"));
  EXPECT_TRUE(doc3.select_node("//td[.='t\\x01']"));
  EXPECT_TRUE(doc3.select_node("//td[.='quenor: x\\x00y\\x1B[K z\xC3\xA9\nquenor: 2 error(s)']"));
}

// Every string of one or two bytes, any of them, escapes to UTF-8 that an
// XML parser reads, as text and as an attribute.
TEST(SvgText, EveryShortByteStringEscapesToXml) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 257; ++b) {
      std::string in(1, static_cast<char>(a));
      if (b < 256) in += static_cast<char>(b);
      const std::string out = escapeXml(in);
      ASSERT_TRUE(xmlCharacters(out)) << a << " " << b;
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(("<t a=\"" + out + "\">" + out + "</t>").c_str())) << a << " " << b;
    }
  }
}

TEST(SvgText, EscapesOfTheInputs) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"markup", "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      {"UTF-8 kept", "\xC3\xA9t\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80",
       "\xC3\xA9t\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80"},
      {"Latin-1 read as such", "\xE9t\xE9 35\xB0", "\xC3\xA9t\xC3\xA9 35\xC2\xB0"},
      {"terminal escape shown", "\x1B[31mred", "\\x1B[31mred"},
      {"NUL shown, the text after it kept", "a\0b"s, "a\\x00b"},
      {"tab and line feed kept; CR and DEL shown", "a\tb\nc\rd\x7F", "a\tb\nc\\x0Dd\\x7F"},
      {"C1 control in UTF-8", "a\xC2\x9B" "b", "a\\x9Bb"},
      {"C1 control as a Latin-1 byte", "\xE9\x85", "\xC3\xA9\\x85"},
      {"no-break space is text", "\xC2\xA0", "\xC2\xA0"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeXml(c.in), c.out) << c.what;
}

// Links of the index reach the page of that name, whatever its bytes, and
// are always relative: no name can make a scheme (javascript:) or a
// fragment or query of the link.
TEST(BatchIndex, LinksAreRelativeAndUrlEncoded) {
  const RunResult a = makeResult(normalExample());
  const struct {
    std::string name, href;
  } cases[] = {
      {"a#1", "./a%231.html"},
      {"b?x", "./b%3Fx.html"},
      {"javascript:alert(document.domain)", "./javascript%3Aalert%28document.domain%29.html"},
      {"caf\xE9 x", "./caf%E9%20x.html"},
      {"caf\xC3\xA9", "./caf%C3%A9.html"},
      {"100%", "./100%25.html"},
      {"q\"<&>'\x1B", "./q%22%3C%26%3E%27%1B.html"},
      {"sub/Site-1_a.~", "./sub/Site-1_a.~.html"},
  };
  std::vector<SiteRow> sites;
  for (const auto& c : cases) sites.push_back({c.name, c.name + ".html", &a, std::nullopt, std::nullopt});
  pugi::xml_document doc;
  parse(doc, batchIndexPage(sites));
  const auto links = doc.select_nodes("//table[@class='sites']//a");
  ASSERT_EQ(links.size(), std::size(cases));
  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].node().attribute("href").value(), cases[i].href) << cases[i].name;
  }
  EXPECT_STREQ(links[3].node().text().get(), "caf\xC3\xA9 x");
}

// A long bootstrap: each net draws the axes of kDrawnResamples resamples,
// evenly spaced in their order, and its key and the page's caption say how
// many of how many.
TEST(Page, LongBootstrapDrawsAnEvenSubsetAndSaysSo) {
  EXPECT_TRUE(drawnResamples(0).empty());
  EXPECT_EQ(drawnResamples(1), std::vector<std::size_t>{0});
  const std::vector<std::size_t> all = drawnResamples(kDrawnResamples);
  ASSERT_EQ(all.size(), kDrawnResamples);
  EXPECT_EQ(all.back(), kDrawnResamples - 1);
  const std::vector<std::size_t> tenth = drawnResamples(10 * kDrawnResamples);
  ASSERT_EQ(tenth.size(), kDrawnResamples);
  for (std::size_t i = 0; i < tenth.size(); ++i) ASSERT_EQ(tenth[i], 10 * i);
  const std::vector<std::size_t> odd = drawnResamples(kDrawnResamples + 7);
  ASSERT_EQ(odd.size(), kDrawnResamples);
  EXPECT_EQ(odd.front(), 0u);
  for (std::size_t i = 1; i < odd.size(); ++i) {
    EXPECT_TRUE(odd[i] - odd[i - 1] == 1 || odd[i] - odd[i - 1] == 2) << i;
  }
  EXPECT_LT(odd.back(), kDrawnResamples + 7);

  const RunResult r = makeResult(normalExample());
  PageExtras x;
  BootstrapResult b;
  b.level = "68 %";
  for (int i = 0; i < 100000; ++i) {
    b.samples.push_back({Line{250.0 + i % 11, 78.0 + i % 5}, Line{70, 8}, Line{340, 1.0 * (i % 3)}});
  }
  x.bootstrap = b;
  const std::string drawn = std::to_string(kDrawnResamples) + " of 100000 resamples";
  const std::string page = htmlPage(r, x);
  EXPECT_LT(page.size(), 1500000u);
  pugi::xml_document doc;
  parse(doc, page);
  for (const char* net : {"stereonet", "tangent-lineation"}) {
    const pugi::xml_node svg = svgOfClass(doc, net);
    EXPECT_EQ(svg.select_nodes(".//g[@class='boot-cloud']/*").size(), 3 * kDrawnResamples) << net;
    EXPECT_TRUE(svg.select_node((".//text[.='" + drawn + "']").c_str())) << net;
  }
  std::size_t captions = 0;
  for (const auto& c : doc.select_nodes("//figcaption")) {
    captions += std::string(c.node().text().get()).find(drawn) != std::string::npos;
  }
  EXPECT_EQ(captions, 2u);
  // The standalone picture says it too.
  const std::string net = svgFiles(r, x)[0].text;
  EXPECT_LT(net.size(), 500000u);
  EXPECT_NE(net.find(">" + drawn + "<"), std::string::npos);
}

TEST(SvgText, NumbersAndColours) {
  EXPECT_EQ(num(-0.04, 1), "0.0");
  EXPECT_EQ(num(2.26, 1), "2.3");
  EXPECT_EQ(num(-1.5, 0), "-2");
  EXPECT_EQ(num(1e7, 1), "10000000.0");
  EXPECT_EQ(deviationColour(0), "#7ad151");
  EXPECT_EQ(deviationColour(90), "#440154");
  EXPECT_EQ(deviationColour(90), deviationColour(170));
  EXPECT_EQ(deviationColour(-3), deviationColour(0));
}

namespace {

// CIE L* of an sRGB colour "#rrggbb": the channels made linear, Y of XYZ
// (D65), then L* = 116 Y^(1/3) - 16 (903.3 Y near black).
double lightness(const std::string& hex) {
  auto channel = [&](int at) {
    const double c = std::stoi(hex.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double Y = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  return Y > 216.0 / 24389 ? 116 * std::cbrt(Y) - 16 : 24389.0 / 27 * Y;
}

}  // namespace

// The deviation scale reads in grey and to a colour-blind reader: its
// lightness falls strictly from 0 to 90 degrees, at every half degree, and
// spans enough of the range that 10 degrees apart is a visible step.
TEST(SvgText, DeviationScaleFallsInLightness) {
  double last = 101;
  for (int i = 0; i <= 180; ++i) {
    const double L = lightness(deviationColour(i / 2.0));
    EXPECT_LT(L, last) << i / 2.0 << " degrees";
    last = L;
  }
  EXPECT_GT(lightness(deviationColour(0)) - lightness(deviationColour(90)), 55);
  for (int deg = 0; deg + 10 <= 90; deg += 10) {
    EXPECT_GT(lightness(deviationColour(deg)) - lightness(deviationColour(deg + 10)), 5) << deg;
  }
}

// The index tells a site whose axes the data leave free from the others: its
// 95 % cones ("undetermined" when unbounded), R's interval, its warnings
// counted with their messages at hand; a failed site's message spans every
// column of values; the table sorts with the page's script.
TEST(BatchIndex, WarningsConesAndIntervalOfEachSite) {
  const double inf = std::numeric_limits<double>::infinity();
  RunResult a = makeResult(normalExample());
  a.warnings = {{"a.dat", 12, "dip quadrant 'X' is not N, E, S or W; read as N", "", {}},
                {"", 0, "sigma1 and sigma2 are not determined", "axes-undetermined", {"sigma1", "sigma2"}}};
  Confidence c;
  c.method = "bootstrap";
  c.cone95Deg[0] = 4.3;
  c.cone95Deg[1] = inf;
  c.cone95Deg[2] = inf;
  c.R95[0] = 0.21;
  c.R95[1] = 0.47;
  a.findings->confidence = c;
  RunResult b = makeResult(normalExample());
  b.warnings.clear();
  b.findings->confidence.reset();
  RunResult failed = b;
  failed.stage3.reset();
  failed.findings.reset();
  failed.error = "no data";
  const std::vector<SiteRow> sites = {{"a", "a.html", &a, "normal", 160.0},
                                      {"b", "b.html", &b, "normal", 160.0},
                                      {"c", "", &failed, std::nullopt, std::nullopt}};
  pugi::xml_document doc;
  parse(doc, batchIndexPage(sites));
  std::vector<std::string> head;
  for (const auto& th : doc.select_nodes("//table[@class='sites']/thead/tr/th")) head.push_back(th.node().text().get());
  auto column = [&](const std::string& name, int nth = 0) {
    for (std::size_t i = 0; i < head.size(); ++i)
      if (head[i] == name && nth-- == 0) return i;
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  const auto rows = doc.select_nodes("//table[@class='sites']/tbody/tr");
  ASSERT_EQ(rows.size(), 3u);
  auto td = [&](std::size_t row, std::size_t col) {
    std::size_t i = 0;
    for (pugi::xml_node n = rows[row].node().first_child(); n; n = n.next_sibling(), ++i)
      if (i == col) return n;
    return pugi::xml_node();
  };
  // Warnings: the count, and each message in the details.
  const std::size_t w = column("Warnings");
  EXPECT_STREQ(td(0, w).select_node(".//summary").node().text().get(), "2");
  const auto items = td(0, w).select_nodes(".//li");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_STREQ(items[0].node().text().get(), "a.dat:12: dip quadrant 'X' is not N, E, S or W; read as N");
  EXPECT_STREQ(items[1].node().text().get(), "sigma1 and sigma2 are not determined");
  EXPECT_STREQ(td(1, w).text().get(), "0");
  EXPECT_STREQ(td(1, w).attribute("data-v").value(), "0");
  // Cones after their axes; unbounded ones undetermined, sorting last.
  const struct {
    std::size_t col;
    const char *text, *key;
  } cones[] = {{column("cone", 0), "4.3\xc2\xb0", "4.30"},
               {column("cone", 1), "undetermined", "999"},
               {column("cone", 2), "undetermined", "999"}};
  for (const auto& k : cones) {
    EXPECT_EQ(head[k.col - 1].substr(0, 2), "\xcf\x83");  // the axis before its cone
    EXPECT_STREQ(td(0, k.col).text().get(), k.text);
    EXPECT_STREQ(td(0, k.col).attribute("data-v").value(), k.key);
    EXPECT_STREQ(td(1, k.col).text().get(), "\xe2\x80\x94");  // no confidence: a dash
  }
  EXPECT_STREQ(td(0, column("R 95 %")).text().get(), "0.21 to 0.47");
  // The failed site's message spans the columns after its title.
  EXPECT_EQ(td(2, 2).attribute("colspan").as_int(), static_cast<int>(head.size()) - 2);
  std::string script;
  for (const pugi::xml_node n : doc.select_node("//script").node().children()) script += n.value();
  EXPECT_NE(script.find("table.sites"), std::string::npos);
}

// The block of the style sheet that a media query opens, braces matched.
static std::string mediaBlock(const std::string& page, const std::string& query) {
  const std::size_t at = page.find("@media " + query + "{");
  if (at == std::string::npos) return "";
  int depth = 0;
  for (std::size_t i = page.find('{', at); i < page.size(); ++i) {
    depth += page[i] == '{';
    depth -= page[i] == '}';
    if (depth == 0) return page.substr(at, i + 1 - at);
  }
  return "";
}

// Printed, the page and the index fill A4 pages: each picture whole on one
// page, at the page's width, the tables not cut off by their scroll boxes;
// the pictures stay inline SVG, vector in print.
TEST(Page, PrintsOnA4WithEachPictureWhole) {
  const RunResult r = makeResult(normalExample());
  const std::vector<SiteRow> sites = {{"a", "a.html", &r, "normal", 160.0}};
  for (const std::string& page : {htmlPage(r, {}), batchIndexPage(sites)}) {
    const std::string print = mediaBlock(page, "print");
    ASSERT_FALSE(print.empty());
    for (const char* rule : {"@page{size:A4;", "figure{break-inside:avoid", ".figs{display:block}",
                             "div.scroll{overflow:visible}"}) {
      EXPECT_NE(print.find(rule), std::string::npos) << rule;
    }
    pugi::xml_document doc;
    parse(doc, page);
    EXPECT_EQ(doc.select_nodes("//img | //canvas | //image").size(), 0u);
  }
}

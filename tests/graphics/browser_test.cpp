// The page in a real browser: headless Chromium, with no network at all
// (a fresh network namespace when the system allows one), renders the page
// of the normal-faulting example; the screenshot must show the pictures and
// the DOM must hold them; at 420 px it must not scroll sideways.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

const char* const kChromium = "/usr/bin/chromium";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// A PNG of 8-bit RGB or RGBA, not interlaced (what Chromium writes): the
// IDAT chunks inflated, then each row unfiltered (none, sub, up, average,
// Paeth).
bool decodePng(const std::string& png, Image& img) {
  if (png.size() < 33 || png.compare(1, 3, "PNG") != 0) return false;
  std::string idat;
  int channels = 0;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t len = be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") {
      img.width = be32(png, at + 8);
      img.height = be32(png, at + 12);
      const int depth = png[at + 16], colour = png[at + 17], interlace = png[at + 20];
      if (depth != 8 || interlace != 0 || (colour != 2 && colour != 6)) return false;
      channels = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      idat += png.substr(at + 8, len);
    }
    at += 12 + len;
  }
  if (channels == 0) return false;
  const std::size_t stride = std::size_t(img.width) * channels;
  std::vector<std::uint8_t> raw((stride + 1) * img.height);
  uLongf rawLen = raw.size();
  if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
      rawLen != raw.size())
    return false;
  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  img.rgb.resize(std::size_t(img.width) * img.height * 3);
  for (std::uint32_t y = 0; y < img.height; ++y) {
    const std::uint8_t* row = &raw[y * (stride + 1)];
    const int filter = row[0];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= std::size_t(channels) ? cur[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= std::size_t(channels) ? prev[i - channels] : 0;
      int pred = 0;
      switch (filter) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: break;
      }
      cur[i] = std::uint8_t(row[1 + i] + pred);
    }
    for (std::uint32_t x = 0; x < img.width; ++x) {
      for (int k = 0; k < 3; ++k) img.rgb[(std::size_t(y) * img.width + x) * 3 + k] = cur[x * channels + k];
    }
    std::swap(prev, cur);
  }
  return true;
}

// Runs Chromium headless on the page with the given extra arguments; its
// standard output goes to 'out'. In a network namespace of its own when
// 'unshare -rn' works here.
int chromium(const fs::path& page, const fs::path& profile, const std::string& args, const fs::path& out) {
  const bool isolated = std::system("unshare -rn true >/dev/null 2>&1") == 0;
  const std::string cmd = std::string("timeout 180 ") + (isolated ? "unshare -rn " : "") + kChromium +
                          " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync"
                          " --user-data-dir=" + profile.string() + " " + args + " file://" +
                          page.string() + " >" + out.string() + " 2>" + out.string() + ".err";
  return std::system(cmd.c_str());
}

}  // namespace

TEST(Browser, NormalExamplePageRendersItsPictures) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no " << kChromium;
  const testrun::ScratchDir scratch{"quenor-browser"};
  const fs::path dir = scratch.dir();
  const fs::path page = dir / "normal.html";
  // The page the program itself writes for the bundled example.
  const std::string examples = std::string(QUENOR_SOURCE_DIR) + "/examples/";
  const std::string make = "SOURCE_DATE_EPOCH=1714521600 " + std::string(QUENOR_BINARY) + " run " +
                           examples + "normal.par " + examples + "normal.dat -o /dev/null -q --html " +
                           page.string();
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const fs::path png = dir / "normal_page.png";
  ASSERT_EQ(chromium(page, dir / "profile1", "--screenshot=" + png.string() + " --window-size=1200,2400",
                     dir / "shot.txt"),
            0)
      << readFile(dir / "shot.txt.err");
  Image img;
  ASSERT_TRUE(decodePng(readFile(png), img));
  EXPECT_EQ(img.width, 1200u);
  EXPECT_EQ(img.height, 2400u);
  // Not blank: many pixels that are neither white nor one flat colour, and
  // coloured ones (the data) among them.
  std::size_t inked = 0, coloured = 0;
  for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
    const int r = img.rgb[i], g = img.rgb[i + 1], b = img.rgb[i + 2];
    inked += r + g + b < 600;
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
  }
  EXPECT_GT(inked, img.rgb.size() / 3 / 100) << "fewer than 1 % of the pixels inked";
  EXPECT_GT(coloured, 2000u);

  ASSERT_EQ(chromium(page, dir / "profile2", "--dump-dom", dir / "dom.html"), 0)
      << readFile(dir / "dom.html.err");
  const std::string dom = readFile(dir / "dom.html");
  std::size_t svgs = 0;
  for (std::size_t at = 0; (at = dom.find("<svg", at)) != std::string::npos; ++at) ++svgs;
  EXPECT_EQ(svgs, 6u);  // planes, poles, right dihedra, Mohr, histogram, rose
  std::size_t circles = 0;
  for (std::size_t at = 0; (at = dom.find("<path class=\"gc", at)) != std::string::npos; ++at) ++circles;
  EXPECT_EQ(circles, 30u);
  EXPECT_NE(dom.find("data-datum=\"30\""), std::string::npos);

  // At 420 px the page goes to one column and never scrolls sideways. A
  // headless window is 500 px at the least, so the page is shown in a frame
  // 420 px wide, and a script records the width of what it holds.
  std::string inner;
  for (const char c : readFile(page)) {
    if (c == '&') inner += "&amp;";
    else if (c == '"') inner += "&quot;";
    else inner += c;
  }
  std::ofstream(dir / "narrow.html", std::ios::binary)
      << "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" width=\"420\" height=\"900\" "
         "style=\"border:0\" srcdoc=\""
      << inner
      << "\"></iframe><script>document.getElementById('f').onload=function(){var d=this.contentDocument;"
         "document.body.setAttribute('data-width',d.documentElement.scrollWidth+' '+this.contentWindow.innerWidth);};"
         "</script></body></html>";
  ASSERT_EQ(chromium(dir / "narrow.html", dir / "profile3", "--dump-dom --window-size=800,1000", dir / "narrow.txt"), 0)
      << readFile(dir / "narrow.txt.err");
  const std::string narrowDom = readFile(dir / "narrow.txt");
  const std::size_t at = narrowDom.find("data-width=\"");
  ASSERT_NE(at, std::string::npos) << "the script did not run";
  std::istringstream widths(narrowDom.substr(at + 12));
  int document = 0, window = 0;
  widths >> document >> window;
  EXPECT_EQ(window, 420);
  EXPECT_LE(document, window) << "the page is " << document << " px wide in a window of " << window;
}

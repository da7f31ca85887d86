// The writer the pictures build their text with: the same numbers as num()
// (the exact decimal value rounded) and std::to_string, the same text whatever the pieces and however often
// its buffer fills; and the grid of label boxes, which must answer as a scan
// of every box does.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "graphics/label_room.hpp"
#include "graphics/result_view.hpp"
#include "graphics/svg_text.hpp"

using namespace graphics;

namespace {

std::string written(double v, int decimals) {
  std::string s;
  {
    TextOut out(s);
    out.num(v, decimals);
  }
  return s;
}

// Values where fixed-point text goes wrong: halves and near-halves at each
// number of decimals, values that round to zero from below (no "-0"), the
// edges of the digit counts, the sizes beyond the fast paths, and what is
// not a number.
std::vector<double> awkwardValues() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {0.0,     -0.0,     0.04,    -0.04,    0.05,     -0.05,    0.049999, -0.049999,
                           0.25,    -0.25,    0.35,    -0.35,    0.45,     1.45,     2.675,    -2.675,
                           9.95,    -9.95,    9.96,    99.95,    99.94,    999.95,   1000.05,  9999.94,
                           9999.95, -9999.95, 9999.96, 99999.9,  99999.99, 123456.7, 2e8,      -2e8,
                           2e9,     3e9,      -3e9,    1e300,    -1e300,   5e-324,   -5e-324,  inf,
                           -inf,    std::numeric_limits<double>::quiet_NaN()};
  for (int i = -2000; i <= 2000; ++i) {
    v.push_back(i * 0.05);
    v.push_back(i * 0.005);
    v.push_back(i * 0.0005);
    v.push_back(std::nextafter(i * 0.05, inf));
    v.push_back(std::nextafter(i * 0.05, -inf));
  }
  return v;
}

// The text num() stands for, from the exact decimal value: std::to_chars in
// fixed notation, without the sign of a value that rounds to zero.
std::string exactText(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

TEST(TextOut, NumbersAreThoseOfNum) {
  std::vector<double> values = awkwardValues();
  // And a spread of picture coordinates and far larger values.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> screen(-800, 800), wide(-3e9, 3e9);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(screen(random));
    values.push_back(wide(random));
  }
  for (const int decimals : {0, 1, 2, 3, 4, 7}) {
    for (const double v : values) {
      const std::string exact = exactText(v, decimals);
      ASSERT_EQ(num(v, decimals), exact) << v << " with " << decimals << " decimals";
      ASSERT_EQ(written(v, decimals), exact) << v << " with " << decimals << " decimals";
    }
  }
}

TEST(TextOut, IntegersAreThoseOfToString) {
  std::vector<long long> values = {0,          1,           -1,          9,          10,          99,
                                   100,        999,         1000,        9999,       10000,       -9999,
                                   -10000,     123456,      1999999999,  2000000000, -1999999999, -2000000000,
                                   4294967296, -4294967296, INT64_MAX,   INT64_MIN};
  for (long long v = -1100; v <= 11000; ++v) values.push_back(v);
  for (const long long v : values) {
    std::string s;
    {
      TextOut out(s);
      out.integer(v);
    }
    ASSERT_EQ(s, std::to_string(v));
  }
}

// Many small pieces and a few long ones, past the buffer's size many times:
// the text is that of the same pieces appended to a string one by one.
TEST(TextOut, PiecesKeepTheirOrderAcrossFlushes) {
  std::string expected, got = "head:";
  expected = "head:";
  const std::string longText(5000, 'x');
  const std::string mid(1500, 'y');
  {
    TextOut out(got);
    for (int i = 0; i < 3000; ++i) {
      const double v = i * 0.37 - 400;
      const P2 p{v, -v / 3};
      out << "<p a=\"";
      expected += "<p a=\"";
      out.num(v);
      expected += num(v);
      out << '"' << ' ';
      expected += "\" ";
      out.point(p);
      expected += num(p.x) + "," + num(p.y);
      out.integer(i);
      expected += std::to_string(i);
      out.text("\xe2\x80\x94");
      expected += "\xe2\x80\x94";
      if (i % 500 == 0) {
        out << longText;
        expected += longText;
      }
      if (i % 300 == 0) {
        out << std::string_view(mid);
        expected += mid;
      }
    }
    // Written in part by now; the rest at the end of the writer's life.
    EXPECT_LT(got.size(), expected.size());
  }
  EXPECT_EQ(got, expected);
}

TEST(TextOut, PointsAndArrowsAsBefore) {
  const std::vector<P2> points = {{0, 0}, {-0.04, 0.04}, {230.25, -0.05}, {99999.5, 12.35}, {-7.96, 1e12}};
  std::string expected;
  for (std::size_t i = 0; i < points.size(); ++i) {
    expected += (i ? " " : "") + num(points[i].x) + "," + num(points[i].y);
  }
  EXPECT_EQ(pointsText(points), expected);
  std::string appended = "x";
  appendPoints(appended, points);
  EXPECT_EQ(appended, "x" + expected);
  EXPECT_EQ(pointsText({}), "");
  // Tail (10, 20) to head (40, 20), head 8: base (32, 20), barbs 3.6 either side.
  EXPECT_EQ(arrowPath({10, 20}, {40, 20}, 8), "M10.0,20.0L32.0,20.0M32.0,23.6L40.0,20.0L32.0,16.4Z");
  EXPECT_EQ(halfArrowPath({10, 20}, {40, 20}, 8, true), "M10.0,20.0L40.0,20.0L32.0,15.6");
  EXPECT_EQ(halfArrowPath({10, 20}, {40, 20}, 8, false), "M10.0,20.0L40.0,20.0L32.0,24.4");
}

// Long point lists, as the great circles of a dense net write them, after
// other text and past the buffer's size many times, with now and then a
// value the fast digits leave to num(): the text of num() for each.
TEST(TextOut, LongPointListsAcrossFlushes) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> screen(-50, 700);
  const std::vector<double> awkward = awkwardValues();
  std::vector<P2> points;
  for (int i = 0; i < 6000; ++i) {
    const double x = i % 37 == 0 ? awkward[static_cast<std::size_t>(i) % awkward.size()] : screen(random);
    const double y = i % 53 == 0 ? awkward[static_cast<std::size_t>(i * 7) % awkward.size()] : screen(random);
    points.push_back({x, y});
  }
  std::string got = "<g>", expected = "<g>";
  {
    TextOut out(got);
    for (std::size_t from = 0; from < points.size(); from += 37) {
      const std::size_t count = std::min<std::size_t>(37, points.size() - from);
      out << "<polyline points=\"";
      expected += "<polyline points=\"";
      writePoints(out, points.data() + from, count);
      for (std::size_t i = from; i < from + count; ++i) {
        expected += (i > from ? " " : "") + num(points[i].x) + "," + num(points[i].y);
      }
      out << "\"/>";
      expected += "\"/>";
    }
  }
  EXPECT_EQ(got, expected);
}

// The rounding of colours and line texts: std::lround's, halves away from
// zero, at the halves, beside them and beyond the fast range.
TEST(TextOut, RoundingAsLround) {
  const double cases[] = {0.0,   -0.0,  0.5,     -0.5,   1.5,   -1.5,  2.5,    -2.5,         0.49999999999999994,
                          -0.49999999999999994, 254.5, 255.49, 359.5, 1e9 + 0.5, -1e9 - 0.5, 2e9,  -2e9,
                          3e9 + 0.5,           1e15 + 0.5, 4503599627370495.5};
  for (const double v : cases) EXPECT_EQ(roundedHalfAway(v), std::lround(v)) << v;
  for (int i = -4000; i <= 4000; ++i) {
    const double v = i * 0.25;
    ASSERT_EQ(roundedHalfAway(v), std::lround(v)) << v;
    ASSERT_EQ(roundedHalfAway(std::nextafter(v, 1e9)), std::lround(std::nextafter(v, 1e9))) << v;
    ASSERT_EQ(roundedHalfAway(std::nextafter(v, -1e9)), std::lround(std::nextafter(v, -1e9))) << v;
  }
}

TEST(TextOut, LineTextWrittenAsReturned) {
  const double cases[][2] = {{0, 0},     {359.6, 10}, {-10, 30}, {45.5, 89.5}, {180, -20},
                             {720, 45}, {1e6, 5},    {12, 1e4}, {-1e7, -3}};
  for (const auto& c : cases) {
    std::string s;
    {
      TextOut out(s);
      appendLineText(out, c[0], c[1]);
    }
    EXPECT_EQ(s, lineText(c[0], c[1])) << c[0] << "/" << c[1];
  }
}

// The grid answers as a scan of every box: random boxes of label sizes over
// and beyond its area, touching edges (which do not overlap), and boxes that
// are infinite or not numbers.
TEST(BoxGrid, MeetsAsAScanOfEveryBox) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> x(-60, 700), y(-60, 460), w(0.5, 20), h(0.5, 12);
  BoxGrid grid(0, 0, 640, 400, 16);
  std::vector<Box> taken;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Box> odd = {{-inf, 100, -500, 110}, {630, -inf, 700, inf}, {nan, 10, 20, 30}, {10, 10, 26, 26}};
  int met = 0;
  for (int i = 0; i < 4000; ++i) {
    Box b;
    if (i < static_cast<int>(odd.size())) {
      b = odd[static_cast<std::size_t>(i)];
    } else if (i % 7 == 0 && !taken.empty()) {
      // Edge to edge with a box already taken: no overlap.
      const Box& o = taken[static_cast<std::size_t>(i) % taken.size()];
      b = {o.x1, o.y0, o.x1 + 5, o.y1};
    } else {
      const double x0 = x(random), y0 = y(random);
      b = {x0, y0, x0 + w(random), y0 + h(random)};
    }
    bool scan = false;
    for (const Box& o : taken) scan = scan || overlap(b, o);
    ASSERT_EQ(grid.meets(b), scan) << "box " << i;
    met += scan;
    // Take the boxes that meet nothing, as labels are placed.
    if (!scan) {
      grid.add(b);
      taken.push_back(b);
    }
  }
  // Both answers were asked many times.
  EXPECT_GT(met, 500);
  EXPECT_GT(taken.size(), 500u);
}

}  // namespace

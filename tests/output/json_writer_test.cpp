// The streaming JSON writer: the text nlohmann::json's dump(2) gives for the
// same document, reals in their shortest decimal.
#include "output/json_writer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/float_text.hpp"

namespace {

using nlohmann::ordered_json;

std::string doubleText(double x) {
  std::string s;
  output::appendJsonDouble(s, x);
  return s;
}

std::string floatText(float x) {
  std::string s;
  output::appendJsonFloat(s, x);
  return s;
}

// Where nlohmann::json's own digits are the shortest, the same text; the
// layout switches to an exponent below 1e-4 and from 1e15.
TEST(JsonWriter, NumbersAsNlohmannLaysThemOut) {
  const double cases[] = {35.0,   5.3,      -0.07221, 0.0001,  0.00012, 1e-05, -1.25e-7, 123456789012345.0,
                          1e15,   1.5e20,   1e100,    -2e-300, 0.5,     100.0, 1e-4 * 3, 4.9e-324,
                          1.7976931348623157e308, 0.1 + 0.2};
  for (const double x : cases) EXPECT_EQ(doubleText(x), ordered_json(x).dump()) << x;
  EXPECT_EQ(doubleText(0.0), "0.0");
  EXPECT_EQ(doubleText(-0.0), "-0.0");
  EXPECT_EQ(floatText(-0.0f), "-0.0");
  EXPECT_EQ(floatText(1e-5f), "1e-05");
  EXPECT_EQ(floatText(35.0f), "35.0");
  EXPECT_EQ(floatText(5.3f), "5.3");
}

// Every float as output::floatDecimal gives it: the same double read back,
// and the text is never longer than nlohmann's (Grisu2 now and then gives
// 17 digits where fewer read back the same).
TEST(JsonWriter, FloatsReadBackAsTheirDecimal) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  int shorter = 0;
  for (int i = 0; i < 50000; ++i) {
    const float x = std::bit_cast<float>(bits(random));
    if (!std::isfinite(x)) continue;
    const std::string text = floatText(x);
    const std::string theirs = ordered_json(output::floatDecimal(x)).dump();
    ASSERT_EQ(ordered_json::parse(text).get<double>(), output::floatDecimal(x)) << text;
    ASSERT_LE(text.size(), theirs.size()) << text << " " << theirs;
    shorter += text != theirs;
  }
  EXPECT_LT(shorter, 500);  // the exceptions stay rare
}

// The text of output::floatDecimal's double, whole floats from 2^24 on
// included (std::to_chars writes them exactly in fixed form while that is no
// longer than its scientific form: 90282311680, not 90282310000).
TEST(JsonWriter, FloatsAsTheirDecimalDouble) {
  std::vector<float> xs = {90282311680.0f, 16777216.0f, 16777218.0f, 33554436.0f, 1e10f, 1e11f, 123456790000.0f,
                           1.5e13f, 9.9999998e13f, 1e14f, 3e15f, 1e-3f, 9.99999e-4f, 1e-23f, 1e23f, 0x1p-149f,
                           std::numeric_limits<float>::max()};
  std::mt19937 random(5);
  std::uniform_real_distribution<float> exponent(-30.0f, 60.0f);
  for (int i = 0; i < 100000; ++i) xs.push_back(std::exp2(exponent(random)));
  for (const float x : xs) {
    for (const float y : {x, -x}) ASSERT_EQ(floatText(y), doubleText(output::floatDecimal(y))) << y;
  }
}

// The floats of the usual range are written straight from their nine digits:
// each layout there (exponent below 1e-4, the point before, inside and after
// the digits), its ends, and the floats handed to the general way (a decimal
// halfway between two, a power of ten next to the float), with either sign.
TEST(JsonWriter, UsualFloatsInEveryLayout) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0x1p-23f, "1.1920929e-07"},  {1.5e-5f, "1.5e-05"},       {2e-5f, "2e-05"},
      {9.99999975e-05f, "0.0001"},  {0.00012f, "0.00012"},      {0x1p-12f, "0.00024414062"},
      {0.01f, "0.01"},              {0.33333334f, "0.33333334"}, {0.5f, "0.5"},
      {1.0f, "1.0"},                {5.3f, "5.3"},              {35.0f, "35.0"},
      {123.456f, "123.456"},        {1234567.0f, "1234567.0"},  {8388607.5f, "8388607.5"},
      {16777215.0f, "16777215.0"},  {1e-7f, "1e-07"},           {16777216.0f, "16777216.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(floatText(c.x), c.text);
    EXPECT_EQ(floatText(-c.x), std::string("-") + c.text);
    for (const float y : {c.x, -c.x}) EXPECT_EQ(floatText(y), doubleText(output::floatDecimal(y))) << y;
  }
}

// Integers below 1000 and whole doubles below 10^15 have ways of their own;
// either side of their ends, the text nlohmann dumps.
TEST(JsonWriter, IntegersAndWholeNumbers) {
  const std::int64_t integers[] = {0, 7, 9, 10, 42, 99, 100, 360, 999, 1000, 65536, -1, -999, -1000,
                                   std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t v : integers) {
    output::JsonWriter w;
    w.integer(v);
    EXPECT_EQ(std::move(w).finish(), ordered_json(v).dump() + "\n");
  }
  const double wholes[] = {1.0, -7.0, 360.0, 999999999999999.0, -999999999999999.0, 1e15, 4503599627370497.0, 1e22,
                           0.5, -2.5};
  for (const double x : wholes) EXPECT_EQ(doubleText(x), ordered_json(x).dump()) << x;
}

// Keys and reals laid out at compile time for their depth, and one-letter
// strings, give the text of the general calls.
TEST(JsonWriter, FixedKeysAsTheGeneralOnes) {
  output::JsonWriter w;
  w.beginObject();
  w.key("data");
  w.beginArray();
  w.beginObject();  // members at depth 3
  w.key("number");
  w.integer(1);
  w.nextKey<"sense", 3>();
  w.letter('N');
  w.nextKey<"quote", 3>();
  w.letter('"');
  w.nextKey<"control", 3>();
  w.letter('\x01');
  w.nextReal<"deviation_rad", 3>(0.1f);
  w.nextKey<"nearest", 3>();
  w.beginObject();  // depth 4
  w.key("slip_cosine");
  w.real(-0.5f);
  w.nextReal<"parameter_change_sq", 4>(std::numeric_limits<float>::quiet_NaN());
  w.nextKey<"sigma1", 4>();
  w.beginObject();  // depth 5
  w.key("azimuth");
  w.real(35.0f);
  w.nextReal<"plunge", 5>(1e-30f);
  w.endObject();
  w.endObject();
  w.endObject();
  w.endArray();
  w.endObject();

  ordered_json datum;
  datum["number"] = 1;
  datum["sense"] = "N";
  datum["quote"] = "\"";
  datum["control"] = "\x01";
  datum["deviation_rad"] = output::floatDecimal(0.1f);
  datum["nearest"]["slip_cosine"] = -0.5;
  datum["nearest"]["parameter_change_sq"] = nullptr;
  datum["nearest"]["sigma1"]["azimuth"] = 35.0;
  datum["nearest"]["sigma1"]["plunge"] = output::floatDecimal(1e-30f);
  ordered_json j;
  j["data"] = ordered_json::array({datum});
  EXPECT_EQ(std::move(w).finish(), j.dump(2) + "\n");

  // A fixed member laid out for another depth, or written first, or where a
  // value is due, would put the document out of shape: it stops instead.
  const auto misplaced = [](auto write) {
    output::JsonWriter bad;
    bad.beginObject();
    bad.key("data");
    bad.beginObject();
    write(bad);
  };
  EXPECT_THROW(misplaced([](output::JsonWriter& b) { b.nextKey<"sense", 2>(); }), std::logic_error);
  EXPECT_THROW(misplaced([](output::JsonWriter& b) {
                 b.key("number");
                 b.integer(1);
                 b.nextReal<"deviation_rad", 3>(0.1f);
               }),
               std::logic_error);
  EXPECT_THROW(misplaced([](output::JsonWriter& b) {
                 b.key("number");
                 b.nextKey<"sense", 2>();
               }),
               std::logic_error);
  EXPECT_THROW(misplaced([](output::JsonWriter& b) {
                 b.key("list");
                 b.beginArray();
                 b.nextElement<3>(1.0f);
               }),
               std::logic_error);
}

// The text with its digits before any exponent as 'd': "-d.ddde+15".
std::string shape(std::string text) {
  for (char& c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') c = 'd';
  }
  return text;
}

// Doubles of up to 17 digits in every layout (fixed with the point inside,
// after the digits or before them, exponent notation on either side): the
// text reads back to the double, is never longer than nlohmann's and laid
// out as nlohmann lays out digits as many, and is nlohmann's own wherever
// its digits are the nearest too.
TEST(JsonWriter, DoublesInEveryLayout) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> exponent(-8.0, 20.0);
  std::uniform_int_distribution<int> digits(1, 17);
  int same = 0;
  for (int i = 0; i < 100000; ++i) {
    // Rounded to a few digits at times, so that short texts come up too.
    double x = std::exp2(exponent(random) * 3.3219280948873622);
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits(random) - 1, x);
    x = std::strtod(text, nullptr);
    for (const double y : {x, -x}) {
      const std::string ours = doubleText(y);
      ASSERT_EQ(std::strtod(ours.c_str(), nullptr), y) << ours;
      const std::string theirs = ordered_json(y).dump();
      ASSERT_LE(ours.size(), theirs.size()) << ours << " " << theirs;
      if (ours.size() == theirs.size()) {
        ASSERT_EQ(shape(ours), shape(theirs));
      }
      same += ours == theirs;
    }
  }
  EXPECT_GT(same, 190000);
}

// A document larger than the room reserved and deeper than the indentation
// copied whole: the text grows by steps and deep levels are indented by
// filling, all as nlohmann dumps it.
TEST(JsonWriter, LongAndDeepDocument) {
  output::JsonWriter w;
  ordered_json j = ordered_json::array();
  w.beginArray();
  std::mt19937 random(9);
  std::uniform_int_distribution<int> quarters(-4000000, 4000000);
  for (int i = 0; i < 3000; ++i) {
    const float x = static_cast<float>(quarters(random)) / 4;  // exact, of few digits
    w.real(x);
    j.push_back(x);
  }
  const std::string text(3000, '\x01');  // escaped six bytes each
  w.string(text);
  j.push_back(text);
  ordered_json* deepest = &j;
  for (int depth = 0; depth < 24; ++depth) {
    w.beginObject();
    w.key("level");
    w.integer(depth);
    w.key("next");
    ordered_json& inner = deepest->is_array() ? deepest->emplace_back(ordered_json::object()) : (*deepest)["next"];
    inner = ordered_json::object();
    inner["level"] = depth;
    deepest = &inner;
  }
  (*deepest)["next"] = nullptr;
  w.null();
  for (int depth = 0; depth < 24; ++depth) w.endObject();
  w.endArray();
  EXPECT_EQ(std::move(w).finish(), j.dump(2) + "\n");
}

TEST(JsonWriter, DocumentAsNlohmannDumpsIt) {
  output::JsonWriter w;
  w.beginObject();
  w.key("empty_object");
  w.beginObject();
  w.endObject();
  w.key("empty_array");
  w.beginArray();
  w.endArray();
  w.key("list");
  w.beginArray();
  w.integer(-3);
  w.unsignedInteger(18446744073709551615u);
  w.boolean(true);
  w.null();
  w.real(std::numeric_limits<float>::infinity());
  w.number(std::nan(""));
  w.beginObject();
  w.key("deep");
  w.beginArray();
  w.real(0.25f);
  w.endArray();
  w.endObject();
  w.endArray();
  w.textKey("ké\"y\n");
  w.string(std::string("tab\t \x01 \x1f \x7f quote\" back\\ \b\f\r é", 27));
  w.key("bad_utf8");
  w.string("caf\xe9");
  w.endObject();
  const std::string text = std::move(w).finish();

  ordered_json j;
  j["empty_object"] = ordered_json::object();
  j["empty_array"] = ordered_json::array();
  j["list"] = {-3, 18446744073709551615u, true, nullptr, nullptr, nullptr, {{"deep", {0.25}}}};
  j["ké\"y\n"] = std::string("tab\t \x01 \x1f \x7f quote\" back\\ \b\f\r é", 27);
  j["bad_utf8"] = "caf\xe9";
  EXPECT_EQ(text, j.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n");
}

}  // namespace

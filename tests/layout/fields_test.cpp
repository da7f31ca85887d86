// Output fields of the data codes, each layout closed by a '|' sentinel so
// that the field's edges show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "capture.hpp"

using layout_test::written;

namespace {

// One output case: a format that closes the field with a '|' literal, the float written, and the
// exact record expected.
struct RealCase {
  const char* fmt;
  float v;
  const char* expected;  // the record, line feed included
};

// Covers rounding at the last shown digit, signed and unsigned zero, values that round to zero
// from below (written without a sign), values too wide for the field (filled with '*'), NaN and
// infinities, and carries that add an integer digit or raise the exponent.
TEST(RealFields, FixedAndExponentForms) {
  const float inf = std::numeric_limits<float>::infinity();
  // Widths count the sign. F5.3 of -0.5 needs 1 + 1 + 3 = 5 columns, so the leading 0 is dropped
  // ("-.500"), while -1.5 needs 6 and becomes stars. E9.4 of -0.5 needs d + 5 + 1 = 10 columns and
  // fails the same way.
  const RealCase cases[] = {
      {"(F14.5,'|')", 12345.6787f, "   12345.68000|\n"},
      {"(F9.4,'|')", 1234.5678f, "1234.5680|\n"},
      {"(F9.4,'|')", 1234.5674f, "1234.5673|\n"},
      {"(F8.4,'|')", 0.5f, "  0.5000|\n"},
      {"(F8.4,'|')", -0.5f, " -0.5000|\n"},
      {"(F8.4,'|')", -0.00004f, "  0.0000|\n"},
      {"(F8.4,'|')", 0.00006f, "  0.0001|\n"},
      {"(F8.4,'|')", 0.00005f, "  0.0000|\n"},
      {"(F8.4,'|')", 1000.0f, "********|\n"},
      {"(F8.4,'|')", 999.99996f, "999.9999|\n"},
      {"(F8.4,'|')", -0.0f, "  0.0000|\n"},
      {"(F8.4,'|')", 0.0f, "  0.0000|\n"},
      {"(F8.4,'|')", 0.99996f, "  1.0000|\n"},  // carry out of D1 adds an integer digit
      {"(F8.4,'|')", 9.99996f, " 10.0000|\n"},
      {"(F5.3,'|')", 0.5f, "0.500|\n"},
      {"(F5.3,'|')", -0.5f, "-.500|\n"},
      {"(F5.3,'|')", -1.5f, "*****|\n"},
      {"(F6.4,'|')", -0.5f, "-.5000|\n"},
      {"(F6.2,'|')", 0.125f, "  0.13|\n"},
      {"(F6.1,'|')", -0.04f, "   0.0|\n"},
      {"(F4.1,'|')", -0.04f, " 0.0|\n"},
      {"(F6.3,'|')", -0.0004f, " 0.000|\n"},  // shown as zero: no sign, "0" needs d + 3
      {"(F5.3,'|')", -0.0004f, " .000|\n"},
      {"(F7.1,'|')", -123.45f, " -123.4|\n"},  // -123.44999694...
      {"(F7.1,'|')", -123.46f, " -123.5|\n"},
      {"(F8.4,'|')", std::nanf(""), "     NaN|\n"},
      {"(F8.4,'|')", -std::nanf(""), "     NaN|\n"},
      {"(F8.4,'|')", inf, "     INF|\n"},
      {"(F8.4,'|')", -inf, "    -INF|\n"},
      {"(F3.1,'|')", -inf, "***|\n"},
      {"(E14.6,'|')", 0.0f, "  0.000000E+00|\n"},
      {"(E14.6,'|')", 1234.5678f, "  0.123457E+04|\n"},
      {"(E14.6,'|')", -0.000123f, " -0.123000E-03|\n"},
      {"(E11.4,'|')", -1234.5678f, "-0.1235E+04|\n"},
      {"(E10.2,'|')", 0.0f, "  0.00E+00|\n"},
      {"(E10.2,'|')", -0.0f, "  0.00E+00|\n"},
      {"(E10.4,'|')", 0.5f, "0.5000E+00|\n"},
      {"(E9.4,'|')", 0.5f, ".5000E+00|\n"},  // only the mandatory d + 5 columns
      {"(E10.4,'|')", -0.5f, "-.5000E+00|\n"},
      {"(E9.4,'|')", -0.5f, "*********|\n"},
      {"(E10.2,'|')", 0.996f, "  0.10E+01|\n"},  // carry raises the exponent
      {"(E14.6,'|')", 1e-40f, "  0.999995E-40|\n"},
      {"(E15.6,'|')", 3.4028235e38f, "   0.340282E+39|\n"},
      {"(E14.6,'|')", -inf, "          -INF|\n"},
      // From eight shown digits on, D8 is shown unrounded when 4 or less and
      // as 0 with a carry when 5 or more; later digits are 0.
      {"(F14.5,'|')", 1234.5674f, "    1234.56730|\n"},  // 1234.5673828125: D8 = 3
      {"(F14.5,'|')", 1234.5678f, "    1234.56800|\n"},
      {"(F15.6,'|')", 1234.5678f, "    1234.568000|\n"},  // 1234.5677490234375: D8 = 7
      {"(F10.5,'|')", 1.0f / 3.0f, "   0.33333|\n"},
  };
  // written() binds a fresh in-memory unit for each case, so no state carries from one case to the
  // next.
  for (const RealCase& c : cases) {
    EXPECT_EQ(written(c.fmt, c.v), c.expected) << c.fmt << " of " << c.v;
  }
}

// Z writes hexadecimal, in lowercase for z: 4168 is 0x1048 and 2748 is 0xabc, while 0x12345 needs
// five columns in Z4 and so gives stars. I3 holds -99 but not -100 or 1000, and I11 fits INT32_MIN
// exactly.
TEST(OtherFields, IntegerHexLogicalCharacter) {
  EXPECT_EQ(written("(I3,'|')", -99), "-99|\n");
  EXPECT_EQ(written("(I3,'|')", -100), "***|\n");
  EXPECT_EQ(written("(I3,'|')", 1000), "***|\n");
  EXPECT_EQ(written("(I3,'|')", 0), "  0|\n");
  EXPECT_EQ(written("(I11,'|')", std::numeric_limits<std::int32_t>::min()), "-2147483648|\n");
  EXPECT_EQ(written("(Z4,'|')", 4168), "1048|\n");
  EXPECT_EQ(written("(z4,'|')", 2748), " abc|\n");
  EXPECT_EQ(written("(Z4,'|')", 0), "   0|\n");
  EXPECT_EQ(written("(Z4,'|')", 0x12345), "****|\n");
  EXPECT_EQ(written("(L2,'|')", true), " T|\n");
  EXPECT_EQ(written("(L1,'|')", false), "F|\n");
  EXPECT_EQ(written("(A35,'|')", " "), std::string(35, ' ') + "|\n");
  // An A width shorter than the item keeps its leading characters, and a longer width pads on the
  // left; A with no width uses the item's own length, so Text<4> holding "xy" fills four columns.
  EXPECT_EQ(written("(A1,'|')", "abc"), "a|\n");
  EXPECT_EQ(written("(A5,'|')", "ab "), "  ab |\n");
  EXPECT_EQ(written("(A,'|')", "ab "), "ab |\n");
  const Text<4> t("xy");
  EXPECT_EQ(written("(A,'|')", t), "xy  |\n");
}

}  // namespace

// Lines written as azimuth/plunge in the tables: always the lower-hemisphere
// end of the line, the azimuth in [0, 360).
#include <gtest/gtest.h>

#include "graphics/result_view.hpp"

namespace {

struct LineCase {
  double azimuth, plunge;
  const char* text;
};

TEST(LineText, TheLowerHemisphereEndOfTheLine) {
  const LineCase cases[] = {
      {250.0, 81.3, "250/81"}, {-70.0, 55.0, "290/55"},  {341.0, -1.0, "161/01"},
      {-104.0, 86.0, "256/86"}, {359.7, 10.0, "000/10"}, {10.0, 95.0, "190/85"},
      {725.0, 0.0, "005/00"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(graphics::lineText(c.azimuth, c.plunge), c.text) << c.azimuth << "/" << c.plunge;
  }
}

}  // namespace

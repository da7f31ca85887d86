// Shortest round-trip decimal of a float (std::to_chars without a precision),
// and the double nearest it. Reading that decimal as a double and then
// rounding to float rounds twice; should that ever land on the other float,
// the exact widening of x is used instead, so that the round trip holds for
// every x.
#include "output/float_text.hpp"

#include <charconv>
#include <cmath>

namespace output {

std::string floatText(float x) {
  if (std::isnan(x)) return "nan";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

double floatDecimal(float x) {
  if (!std::isfinite(x)) return static_cast<double>(x);
  char buf[32];
  const auto w = std::to_chars(buf, buf + sizeof buf, x);
  double d = 0.0;
  const auto r = std::from_chars(buf, w.ptr, d);
  if (r.ec != std::errc() || static_cast<float>(d) != x) return static_cast<double>(x);
  return d;
}

}  // namespace output

/*
 * Writes run-control values as a two-line parameters text, and tells a parameters text from other
 * input by its characters alone. parametersText joins ISEL IECHO on one line and INDX POURC NTIR
 * ISEED IMP on the next; looksLikeParameters splits the text into lines and checks them with
 * numbersOnly.
 */
#include "run/default_parameters.hpp"

#include <cctype>
#include <vector>

namespace run {

std::string parametersText(const RunControl& c) {
  // With the default RunControl this gives "1 0\n1 100 999 0 0\n".
  return std::to_string(c.ISEL) + " " + std::to_string(c.IECHO) + "\n" + std::to_string(c.INDX) + " " +
         std::to_string(c.POURC) + " " + std::to_string(c.NTIR) + " " + std::to_string(c.ISEED) + " " +
         std::to_string(c.IMP) + "\n";
}

namespace {

// A line of numbers (signs, digits, points, exponents) and blanks; WHOLE:
// whole numbers only, and one at least.
bool numbersOnly(std::string_view line, bool whole) {
  bool any = false;
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isdigit(c)) {
      any = true;
    } else if (c == '-' || c == '+') {
    } else if (!whole && (c == '.' || c == 'e' || c == 'E' || c == ',')) {
    } else if (!(c == ' ' || c == '\t' || c == '\r')) {
      return false;
    }
  }
  // Without WHOLE an empty or blank line passes; with WHOLE a digit is needed, so "  \r" fails.
  return any || !whole;
}

}  // namespace

bool looksLikeParameters(std::string_view text) {
  std::vector<std::string_view> lines;
  // At most 50 lines are checked. A final '\n' adds no empty line, since the loop stops once AT
  // reaches the end.
  for (std::size_t at = 0; at < text.size() && lines.size() < 50;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (lines.size() < 2) return false;
  if (!numbersOnly(lines[0], true) || !numbersOnly(lines[1], true)) return false;
  for (const std::string_view l : lines)
    if (!numbersOnly(l, false)) return false;
  return true;
}

}  // namespace run

/*
 * Scans an optional sign and decimal digits into a 32-bit value, skipping blanks and tabs only
 * inside a formatted field.
 */
#include "layout/integer_scan.hpp"

namespace layout {

IntegerScan scanInteger(std::string_view text, bool field, std::int32_t& v) {
  bool negative = false;
  bool sign = false;
  int digits = 0;
  std::int64_t m = 0;
  for (const char c : text) {
    if (field && (c == ' ' || c == '\t')) continue;
    if ((c == '+' || c == '-') && !sign && digits == 0) {
      sign = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return IntegerScan::NotANumber;
    m = m * 10 + (c - '0');
    // Stopping just above 2147483648 lets "-2147483648" through; the positive limit is checked
    // after the loop.
    if (m > 2147483648LL) return IntegerScan::TooLarge;
    ++digits;
  }
  // An empty or all-blank field reads 0.
  if (digits == 0 && (sign || !field)) return IntegerScan::NotANumber;
  if (!negative && m > 2147483647LL) return IntegerScan::TooLarge;
  v = static_cast<std::int32_t>(negative ? -m : m);
  return IntegerScan::Value;
}

}  // namespace layout

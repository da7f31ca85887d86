#include "layout/edit_output.hpp"

#include <cmath>
#include <cstring>

#include "layout/digits.hpp"

namespace layout {

namespace {

constexpr int MAX_FIELD = 256;

// Right-justifies text in w columns, or w asterisks when it does not fit.
void rightJustified(OutputRecord& r, int w, const char* text, int len) {
  if (len > w) {
    r.place('*', w);
    return;
  }
  r.place(' ', w - len);
  r.place(std::string_view(text, static_cast<std::size_t>(len)));
}

// NaN and infinities: "NaN" (never signed), "INF", "-INF".
bool editSpecial(OutputRecord& r, int w, float v) {
  if (std::isnan(v)) {
    rightJustified(r, w, "NaN", 3);
    return true;
  }
  if (std::isinf(v)) {
    if (v < 0.0f) {
      rightJustified(r, w, "-INF", 4);
    } else {
      rightJustified(r, w, "INF", 3);
    }
    return true;
  }
  return false;
}

}  // namespace

void editInteger(OutputRecord& r, int w, std::int32_t v) {
  char buf[16];
  int n = 0;
  std::int64_t m = v < 0 ? -static_cast<std::int64_t>(v) : v;
  char rev[16];
  int k = 0;
  do {
    rev[k++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (v < 0) buf[n++] = '-';
  while (k > 0) buf[n++] = rev[--k];
  rightJustified(r, w, buf, n);
}

void editHex(OutputRecord& r, int w, std::int32_t v) {
  std::uint32_t m = static_cast<std::uint32_t>(v);
  char rev[8];
  int k = 0;
  do {
    rev[k++] = "0123456789abcdef"[m & 0xfu];
    m >>= 4;
  } while (m != 0);
  char buf[8];
  int n = 0;
  while (k > 0) buf[n++] = rev[--k];
  rightJustified(r, w, buf, n);
}

void editLogical(OutputRecord& r, int w, bool v) {
  r.place(' ', w - 1);
  r.place(v ? 'T' : 'F', 1);
}

void editCharacter(OutputRecord& r, int w, std::string_view v) {
  if (w < 0) {
    r.place(v);
    return;
  }
  const int len = static_cast<int>(v.size());
  if (len >= w) {
    r.place(v.substr(0, static_cast<std::size_t>(w)));
  } else {
    r.place(' ', w - len);
    r.place(v);
  }
}

// Fw.d: N = X + d significant digits. A value with no significant digit left
// after rounding prints as an unsigned zero; otherwise
//   [blanks] [-] (D1..DX | "0" if room) "." d decimals
// where decimal j is digit X + j (0 when X + j <= 0). The sign, the integer
// digits and the point must fit in w - d columns; the leading "0" of a value
// below 1 needs w >= d + 2 (d + 3 when negative).
void editFixed(OutputRecord& r, int w, int d, float v) {
  if (editSpecial(r, w, v)) return;
  if (w > MAX_FIELD || d >= MAX_FIELD) {
    r.place('*', w);
    return;
  }
  Digits g = exactDigits(v);
  roundDigits(g, g.X + d);
  const bool negative = v < 0.0f;
  char buf[2 * MAX_FIELD];
  int n = 0;
  if (g.zero || g.X + d <= 0) {
    // Shown as zero, without a sign.
    if (w >= d + (negative ? 3 : 2)) buf[n++] = '0';
    buf[n++] = '.';
    std::memset(buf + n, '0', static_cast<std::size_t>(d));
    n += d;
    rightJustified(r, w, buf, n);
    return;
  }
  const int intDigits = g.X >= 1 ? g.X : 0;
  const int mandatory = (negative ? 1 : 0) + intDigits + 1;
  if (mandatory > w - d) {
    r.place('*', w);
    return;
  }
  if (negative) buf[n++] = '-';
  if (g.X >= 1) {
    for (int i = 1; i <= g.X; ++i) buf[n++] = g.at(i);
  } else if (w >= d + (negative ? 3 : 2)) {
    buf[n++] = '0';
  }
  buf[n++] = '.';
  for (int j = 1; j <= d; ++j) buf[n++] = g.X + j >= 1 ? g.at(g.X + j) : '0';
  rightJustified(r, w, buf, n);
}

// Ew.d: N = d significant digits;
//   [blanks] [-] ["0" if room] "." D1..Dd "E" (+|-) two digits of |X|.
// The part from the point on takes d + 5 columns, one more for a sign.
void editExponent(OutputRecord& r, int w, int d, float v) {
  if (editSpecial(r, w, v)) return;
  const bool negative = v < 0.0f;
  const int mandatory = d + 5 + (negative ? 1 : 0);
  if (mandatory > w || w > MAX_FIELD) {
    r.place('*', w);
    return;
  }
  Digits g = exactDigits(v);
  roundDigits(g, d);
  char buf[MAX_FIELD];
  int n = 0;
  if (negative) buf[n++] = '-';
  if (w > mandatory) buf[n++] = '0';
  buf[n++] = '.';
  for (int i = 1; i <= d; ++i) buf[n++] = g.at(i);
  buf[n++] = 'E';
  buf[n++] = g.X < 0 ? '-' : '+';
  const int ax = g.X < 0 ? -g.X : g.X;
  buf[n++] = static_cast<char>('0' + ax / 10 % 10);
  buf[n++] = static_cast<char>('0' + ax % 10);
  rightJustified(r, w, buf, n);
}

}  // namespace layout

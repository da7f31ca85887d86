#pragma once
// Small pieces of SVG and XHTML text shared by the picture writers: numbers,
// escaping, the deviation colour scale, arrows and the one style sheet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/stereonet.hpp"

namespace graphics {

// Fixed-point text of v with 'decimals' digits, independent of the locale;
// never "-0".
std::string num(double v, int decimals = 1);
// The same text appended to OUT: paths and point lists built in one buffer.
void appendNum(std::string& out, double v, int decimals = 1);
// Text of the inputs (any bytes: titles, labels, file names, messages) as
// XML and HTML character data or attribute value: decoded as utf8OrLatin1
// does (shared/input_text.hpp), &, <, >, " and ' as entities, and what XML
// forbids or a reader could not see written as visible text: C0 controls
// other than tab and line feed, DEL and the C1 controls as "\xNN" (ESC is
// "\x1B"), U+FFFE and U+FFFF as U+FFFD. The result is always well-formed
// UTF-8 and well-formed XML text.
std::string escapeXml(std::string_view text);

// Link to the file NAME beside the page, whatever its bytes: "./" and NAME
// percent-encoded byte by byte except for the unreserved characters of URLs
// (A-Z a-z 0-9 - . _ ~) and '/'. Always a relative path: "a#1.html" gives
// "./a%231.html", "javascript:x.html" "./javascript%3Ax.html", which no
// browser reads as a scheme.
std::string relativeLink(std::string_view name);

// The bootstrap resamples whose axes the nets draw: every one up to
// kDrawnResamples, otherwise kDrawnResamples of them evenly spaced in their
// order (index floor(i count / kDrawnResamples)), the same ones on every run.
// Ten thousand resamples would put 30 000 dots in each net, megabytes of
// page that show the cloud no better than a thousand resamples do.
inline constexpr std::size_t kDrawnResamples = 1000;
std::vector<std::size_t> drawnResamples(std::size_t count);
// How many of COUNT resamples are drawn, in words: "all 50 resamples",
// "1000 of 100000 resamples", "1 resample".
std::string resamplesText(std::size_t count);

// Colour of a deviation (degrees) on the page's scale, viridis-like and
// falling in lightness: light yellow-green at 0, through teal and blue to
// dark violet at 90 and beyond. "#rrggbb".
std::string deviationColour(double deg);
inline constexpr double kColourScaleMaxDeg = 90.0;

// The principal stresses' names with subscript digits: σ₁, σ₂, σ₃.
inline constexpr const char* kSigma[3] = {"\xcf\x83\xe2\x82\x81", "\xcf\x83\xe2\x82\x82",
                                          "\xcf\x83\xe2\x82\x83"};

// Path text of an arrow from 'tail' to 'head' (screen units) with a filled
// head of the given length: "M tail L head M barb1 L head L barb2 Z".
std::string arrowPath(P2 tail, P2 head, double headLength);
// Path text of a half-arrow (one barb, on the left of the direction of
// travel when 'left', else on the right).
std::string halfArrowPath(P2 tail, P2 head, double headLength, bool left);
// "x1,y1 x2,y2 ..." for a polyline.
std::string pointsText(const std::vector<P2>& points);
// The same text appended to OUT.
void appendPoints(std::string& out, const std::vector<P2>& points);

// "00" to "99", two digits at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// std::lround(x) without the call: halves away from zero.
inline long roundedHalfAway(double x) {
  if (!(__builtin_fabs(x) < 2e9)) return __builtin_lround(x);
  const long i = static_cast<long>(x);
  // x - i is exact: i is x without its fraction.
  const double f = x - static_cast<double>(i);
  return f >= 0.5 ? i + 1 : f <= -0.5 ? i - 1 : i;
}

// The whole part of a one-decimal number below 1000 followed by its point,
// for Q = 0 .. 999: "0." to "999.", four bytes each (unused bytes after the
// point), and the length of each.
struct TenthsLeads {
  char text[4000];
  unsigned char length[1000];
};
inline constexpr TenthsLeads kTenthsLeads = [] {
  TenthsLeads t{};
  for (int q = 0; q < 1000; ++q) {
    char* o = t.text + 4 * q;
    int n = 0;
    if (q >= 100) o[n++] = static_cast<char>('0' + q / 100);
    if (q >= 10) o[n++] = static_cast<char>('0' + q / 10 % 10);
    o[n++] = static_cast<char>('0' + q % 10);
    o[n++] = '.';
    t.length[q] = static_cast<unsigned char>(n);
  }
  return t;
}();

// One decimal, the coordinates of the pictures: a value below 10 000 in size
// and not within 1e-6 of a half after the point has the text of num(v, 1)
// written at O (8 bytes at most); returns its end, or null for any other
// value (num() writes it).
[[gnu::always_inline]] inline char* writeTenths(char* o, double v) {
  // Most coordinates lie between 0 and 1000: no sign, at most three digits
  // before the point; the rounding as below.
  const double s = v * 10.0;
  if (s >= 0 && s < 9999.0) {
    const double up = s + 0.5;
    const auto n = static_cast<std::uint32_t>(static_cast<std::int32_t>(up));
    const double part = up - static_cast<std::int32_t>(n);
    if (!(part > 1e-6 && part < 1 - 1e-6)) return nullptr;
    const std::uint32_t q = n / 10;
    std::memcpy(o, kTenthsLeads.text + 4 * q, 4);
    o += kTenthsLeads.length[q];
    *o = static_cast<char>('0' + (n - 10 * q));
    return o + 1;
  }
  const double t = __builtin_fabs(v) * 10.0;
  if (!(t < 99999.0)) return nullptr;
  // The product is within 2.5e-7 of the exact one, and t + 0.5 within
  // 2^-37 of its sum: unless t lies within 1e-6 of a half, the floor of the
  // sum is the integer the exact value rounds to.
  const double up = t + 0.5;
  const auto n = static_cast<std::uint32_t>(static_cast<std::int32_t>(up));
  const double part = up - static_cast<std::int32_t>(n);
  if (!(part > 1e-6 && part < 1 - 1e-6)) return nullptr;
  // A value that rounds to zero carries no sign.
  if (v < 0 && n != 0) *o++ = '-';
  const std::uint32_t q = n / 10;
  if (q < 1000) {
    // The whole part and the point from the table, then the tenth.
    std::memcpy(o, kTenthsLeads.text + 4 * q, 4);
    o += kTenthsLeads.length[q];
    *o = static_cast<char>('0' + (n - 10 * q));
    return o + 1;
  }
  std::memcpy(o, kDigitPairs + 2 * (q / 100), 2);
  std::memcpy(o + 2, kDigitPairs + 2 * (q % 100), 2);
  o[4] = '.';
  o[5] = static_cast<char>('0' + (n - 10 * q));
  return o + 6;
}

// Text written in pieces into a buffer on the stack and appended to OUT a
// few kilobytes at a time: the thousands of small pieces of a picture cost
// a copy of a few bytes each rather than a call to the string's append.
// The text reaches OUT at flush() and at the end of the writer's life;
// nothing else may write to OUT in between.
class TextOut {
 public:
  explicit TextOut(std::string& out) : out_(out) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { flush(); }

  // A string literal: its length is known without counting.
  template <std::size_t N>
  TextOut& operator<<(const char (&text)[N]) {
    static_assert(N > 0);
    constexpr std::size_t n = N - 1;
    if constexpr (n > kRoom / 2) {
      put(std::string_view(text, n));
    } else {
      room(n);
      std::memcpy(p_, text, n);
      p_ += n;
    }
    return *this;
  }
  TextOut& operator<<(std::string_view text) {
    put(text);
    return *this;
  }
  TextOut& operator<<(const std::string& text) {
    put(text);
    return *this;
  }
  TextOut& operator<<(char c) {
    room(1);
    *p_++ = c;
    return *this;
  }
  // A C string whose length is not known here (kDash, kSigma[k]).
  TextOut& text(const char* s) {
    put(std::string_view(s));
    return *this;
  }
  // The text of num(v, decimals).
  TextOut& num(double v, int decimals = 1) {
    if (decimals == 1) {
      room(8);
      if (char* e = writeTenths(p_, v)) {
        p_ = e;
        return *this;
      }
    }
    return anyNum(v, decimals);
  }
  // An integer as std::to_string writes it.
  TextOut& integer(long long v) {
    if (v < 0 || v >= 10000) return anyInteger(v);
    const auto q = static_cast<std::uint32_t>(v);
    room(4);
    if (q < 10) {
      *p_++ = static_cast<char>('0' + q);
    } else if (q < 100) {
      std::memcpy(p_, kDigitPairs + 2 * q, 2);
      p_ += 2;
    } else if (q < 1000) {
      *p_++ = static_cast<char>('0' + q / 100);
      std::memcpy(p_, kDigitPairs + 2 * (q % 100), 2);
      p_ += 2;
    } else {
      std::memcpy(p_, kDigitPairs + 2 * (q / 100), 2);
      std::memcpy(p_ + 2, kDigitPairs + 2 * (q % 100), 2);
      p_ += 4;
    }
    return *this;
  }
  // "x,y" of num(p.x), num(p.y).
  TextOut& point(P2 p) {
    room(17);
    if (char* e = writeTenths(p_, p.x)) {
      *e = ',';
      if (char* f = writeTenths(e + 1, p.y)) {
        p_ = f;
        return *this;
      }
    }
    num(p.x);
    *this << ',';
    return num(p.y);
  }
  // "x1,y1 x2,y2 ..." of the points, as point() writes each.
  TextOut& points(const P2* pts, std::size_t count) {
    // The end of the text in a local: the digits written through a char
    // pointer would otherwise make the writer read it back after each.
    // Each point takes 18 bytes at most: the room is made for as many as
    // the buffer holds at a time.
    char* o = p_;
    for (std::size_t i = 0; i < count;) {
      std::size_t fit = static_cast<std::size_t>(buf_ + kRoom - o) / 18;
      if (fit == 0) {
        p_ = o;
        flush();
        o = p_;
        continue;
      }
      for (const std::size_t end = std::min(count, i + fit); i < end; ++i) {
        if (i > 0) *o++ = ' ';
        if (char* e = writeTenths(o, pts[i].x)) {
          *e = ',';
          if (char* f = writeTenths(e + 1, pts[i].y)) {
            o = f;
            continue;
          }
        }
        // A value the fast digits leave: num() writes it, and the room
        // is made again.
        p_ = o;
        num(pts[i].x);
        *this << ',';
        num(pts[i].y);
        o = p_;
        ++i;
        break;
      }
    }
    p_ = o;
    return *this;
  }
  void flush() {
    out_.append(buf_, static_cast<std::size_t>(p_ - buf_));
    p_ = buf_;
  }

 private:
  static constexpr std::size_t kRoom = 4096;
  TextOut& anyNum(double v, int decimals);
  TextOut& anyInteger(long long v);
  void room(std::size_t n) {
    if (static_cast<std::size_t>(buf_ + kRoom - p_) < n) flush();
  }
  void put(std::string_view text) {
    // (An empty view may hold no pointer at all, which memcpy may not take.)
    if (text.empty()) return;
    if (text.size() > kRoom / 2) {
      flush();
      out_.append(text);
      return;
    }
    room(text.size());
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  std::string& out_;
  char* p_ = buf_;
  char buf_[kRoom];
};

// The text of escapeXml(TEXT) written to OUT, plain printable ASCII as it is.
void writeEscaped(TextOut& out, std::string_view text);

// The arrow and half-arrow of arrowPath() and halfArrowPath() written to OUT.
void writeArrowPath(TextOut& out, P2 tail, P2 head, double headLength);
void writeHalfArrowPath(TextOut& out, P2 tail, P2 head, double headLength, bool left);
// The points of pointsText() written to OUT.
void writePoints(TextOut& out, const P2* points, std::size_t count);
// The path text "Mx,yCx,y x,y x,y ..." of cubic Bezier curves given as
// their first point, then two control points and an end for each.
void writeCurves(TextOut& out, const std::vector<P2>& curves);

// The style sheet of the pictures and of the page (one block).
const std::string& pictureCss();

}  // namespace graphics

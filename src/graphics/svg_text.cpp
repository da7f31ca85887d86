#include "graphics/svg_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "shared/input_text.hpp"
#include "shared/utf8.hpp"

namespace graphics {

namespace {

// The fixed-point text of V with DECIMALS digits written backwards ending at
// END, for the coordinates of a picture: |v| 10^decimals well inside 2^31,
// where the product is within 2.5e-7 of the exact one. Unless that lies
// within 1e-6 of a half, it rounds to the integer the exact value rounds
// to: the digits std::to_chars gives, in integer arithmetic. Returns where
// the text begins, or null for any other value (std::to_chars writes it).
char* fixedDigits(double v, int decimals, char* end) {
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (!(decimals >= 0 && decimals <= 6)) return nullptr;
  const double t = std::fabs(v) * kScale[decimals];
  // Below 2^31 the conversion truncates t to its floor, and the digits take
  // 32-bit arithmetic. (NaN and infinities fail the first test.)
  if (!(t < 2e9)) return nullptr;
  const auto whole = static_cast<std::uint32_t>(t);
  const double part = t - whole;
  if (!(std::fabs(part - 0.5) > 1e-6)) return nullptr;
  std::uint32_t n = whole + (part > 0.5 ? 1u : 0u);
  // A value that rounds to zero carries no sign.
  const bool negative = v < 0 && n != 0;
  // The decimals, the point, then the whole part two digits at a time (at
  // least one digit).
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* p = end;
  if (decimals > 0) {
    for (int k = 0; k < decimals; ++k) {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    *--p = '.';
  }
  while (n >= 100) {
    const std::uint32_t pair = n % 100;
    n /= 100;
    p -= 2;
    p[0] = kPairs[2 * pair];
    p[1] = kPairs[2 * pair + 1];
  }
  if (n >= 10) {
    p -= 2;
    p[0] = kPairs[2 * n];
    p[1] = kPairs[2 * n + 1];
  } else {
    *--p = static_cast<char>('0' + n);
  }
  if (negative) *--p = '-';
  return p;
}

}  // namespace

namespace {

// The values fixedDigits leaves: every digit std::to_chars gives, without
// the sign of a value that rounds to zero.
[[gnu::noinline]] void appendAnyNum(std::string& out, double v, int decimals) {
  // Room for every digit of the largest double (309 before the point) and
  // the decimals asked for.
  char small[512];
  std::string large;
  char* buf = small;
  std::size_t room = sizeof small;
  if (decimals > 160) {
    large.resize(350 + static_cast<std::size_t>(decimals));
    buf = large.data();
    room = large.size();
  }
  const auto r = std::to_chars(buf, buf + room, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return;
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  // "-0", "-0.0": a value that rounds to zero carries no sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string_view::npos) s.remove_prefix(1);
  out += s;
}

}  // namespace

void appendNum(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out += std::isnan(v) ? "NaN" : (v > 0 ? "inf" : "-inf");
    return;
  }
  char text[32];
  if (decimals == 1) {
    if (const char* e = writeTenths(text, v)) {
      out.append(text, static_cast<std::size_t>(e - text));
      return;
    }
  }
  if (const char* p = fixedDigits(v, decimals, text + sizeof text)) {
    out.append(p, static_cast<std::size_t>(text + sizeof text - p));
    return;
  }
  appendAnyNum(out, v, decimals);
}

std::string num(double v, int decimals) {
  std::string s;
  appendNum(s, v, decimals);
  return s;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// \xNN, the code NN in hexadecimal: a character that may not or should not
// stand in the text, shown instead.
void hexEscape(std::string& out, unsigned c) {
  out += "\\x";
  out += kHex[(c >> 4) & 0xF];
  out += kHex[c & 0xF];
}

}  // namespace

std::string escapeXml(std::string_view text) {
  const std::string s = utf8OrLatin1(text);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = at(i);
    const std::size_t len = std::max<std::size_t>(1, utf8CharLength(s, i));
    if (len == 1) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\t':
        case '\n': out += static_cast<char>(c); break;
        default:
          // XML 1.0 allows no other C0 control; DEL is shown too.
          if (c < 0x20 || c == 0x7F) {
            hexEscape(out, c);
          } else {
            out += static_cast<char>(c);
          }
      }
    } else if (c == 0xC2 && at(i + 1) <= 0x9F) {
      // C1 controls, U+0080 to U+009F: their code is the second byte.
      hexEscape(out, at(i + 1));
    } else if (c == 0xEF && at(i + 1) == 0xBF && at(i + 2) >= 0xBE) {
      // U+FFFE and U+FFFF are not XML characters.
      out += "\xEF\xBF\xBD";
    } else {
      out.append(s, i, len);
    }
    i += len;
  }
  return out;
}

std::string relativeLink(std::string_view name) {
  std::string out = "./";
  for (const char ch : name) {
    const unsigned c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || c == '/';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::vector<std::size_t> drawnResamples(std::size_t count) {
  const std::size_t n = std::min(count, kDrawnResamples);
  std::vector<std::size_t> chosen(n);
  // floor(i count / n): i = 0 is the first, and the steps differ by one at most.
  for (std::size_t i = 0; i < n; ++i) chosen[i] = i * count / n;
  return chosen;
}

std::string resamplesText(std::size_t count) {
  if (count == 1) return "1 resample";
  if (count <= kDrawnResamples) return "all " + std::to_string(count) + " resamples";
  return std::to_string(kDrawnResamples) + " of " + std::to_string(count) + " resamples";
}

// Piecewise-linear colour between anchors (degrees, r, g, b), evenly spaced
// every 11.25 degrees. The anchors are those of the viridis scale from 0.8
// down to 0, read backwards: light yellow-green at 0 through teal and blue to
// dark violet at 90, the CIE lightness L* falling by about 7.5 from one
// anchor to the next (76.3, 69.2, 61.7, 54.5, 46.8, 39.4, 31.8, 23.4, 14.9).
// The better a datum fits, the lighter its marks; the misfits stand out dark,
// in print and to a colour-blind reader as well.
std::string deviationColour(double deg) {
  struct Stop {
    double at;
    int r, g, b;
  };
  static constexpr Stop stops[] = {
      {0, 0x7a, 0xd1, 0x51},     {11.25, 0x44, 0xbf, 0x70}, {22.5, 0x22, 0xa8, 0x84},
      {33.75, 0x21, 0x91, 0x8c}, {45, 0x2a, 0x78, 0x8e},    {56.25, 0x35, 0x5f, 0x8d},
      {67.5, 0x41, 0x44, 0x87},  {78.75, 0x48, 0x24, 0x75}, {90, 0x44, 0x01, 0x54},
  };
  if (!(deg > 0)) deg = 0;
  deg = std::min(deg, kColourScaleMaxDeg);
  std::size_t i = 0;
  while (i + 2 < std::size(stops) && deg > stops[i + 1].at) ++i;
  const Stop& a = stops[i];
  const Stop& b = stops[i + 1];
  const double t = (deg - a.at) / (b.at - a.at);
  auto mix = [t](int x, int y) { return static_cast<int>(roundedHalfAway(x + (y - x) * t)); };
  static constexpr char kDigits[] = "0123456789abcdef";
  char c[7] = {'#'};
  const int rgb[3] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
  for (int k = 0; k < 3; ++k) {
    c[1 + 2 * k] = kDigits[(rgb[k] >> 4) & 0xF];
    c[2 + 2 * k] = kDigits[rgb[k] & 0xF];
  }
  return std::string(c, 7);
}

TextOut& TextOut::anyNum(double v, int decimals) {
  // Two or three decimals of a value below 10 000, the tendencies and
  // deviations of the table: the rounding of fixedDigits, the whole part
  // and the decimals written by pairs of digits.
  if (decimals == 2 || decimals == 3) {
    const std::uint32_t scale = decimals == 2 ? 100 : 1000;
    const double t = std::fabs(v) * (decimals == 2 ? 1e2 : 1e3);
    // At most four digits before the point (ten thousand when t rounds up).
    if (t < (decimals == 2 ? 1e6 : 1e7)) {
      const auto whole = static_cast<std::uint32_t>(t);
      const double part = t - whole;
      if (std::fabs(part - 0.5) > 1e-6) {
        const std::uint32_t n = whole + (part > 0.5 ? 1u : 0u);
        const std::uint32_t q = n / scale, f = n - q * scale;
        room(16);
        if (v < 0 && n != 0) *p_++ = '-';
        integer(q);
        char* o = p_;
        *o++ = '.';
        if (decimals == 3) *o++ = static_cast<char>('0' + f / 100);
        std::memcpy(o, kDigitPairs + 2 * (f % 100), 2);
        p_ = o + 2;
        return *this;
      }
    }
  }
  // The digits end halfway into TEXT, and 24 bytes from their start are
  // copied at once: the longest text of fixedDigits is 12 bytes.
  char text[48];
  if (const char* p = fixedDigits(v, decimals, text + 24)) {
    room(24);
    std::memcpy(p_, p, 24);
    p_ += text + 24 - p;
    return *this;
  }
  std::string s;
  appendNum(s, v, decimals);
  put(s);
  return *this;
}

TextOut& TextOut::anyInteger(long long v) {
  if (v > -2000000000LL && v < 2000000000LL) return anyNum(static_cast<double>(v), 0);
  put(std::to_string(v));
  return *this;
}

// Barbs at head - L u +- 0.45 L w, u the unit direction of travel, w = (-u.y, u.x).
void writeArrowPath(TextOut& out, P2 tail, P2 head, double L) {
  double ux = head.x - tail.x, uy = head.y - tail.y;
  const double l = std::hypot(ux, uy);
  if (l > 0) {
    ux /= l;
    uy /= l;
  }
  const P2 base{head.x - L * ux, head.y - L * uy};
  const P2 b1{base.x - 0.45 * L * uy, base.y + 0.45 * L * ux};
  const P2 b2{base.x + 0.45 * L * uy, base.y - 0.45 * L * ux};
  out << 'M';
  out.point(tail) << 'L';
  out.point(base) << 'M';
  out.point(b1) << 'L';
  out.point(head) << 'L';
  out.point(b2) << 'Z';
}

void writeHalfArrowPath(TextOut& out, P2 tail, P2 head, double L, bool left) {
  double ux = head.x - tail.x, uy = head.y - tail.y;
  const double l = std::hypot(ux, uy);
  if (l > 0) {
    ux /= l;
    uy /= l;
  }
  // Screen y points down: the left of the direction of travel is (u.y, -u.x).
  const double side = left ? 1.0 : -1.0;
  const P2 barb{head.x - L * ux + side * 0.55 * L * uy, head.y - L * uy - side * 0.55 * L * ux};
  out << 'M';
  out.point(tail) << 'L';
  out.point(head) << 'L';
  out.point(barb);
}

std::string arrowPath(P2 tail, P2 head, double L) {
  std::string d;
  {
    TextOut out(d);
    writeArrowPath(out, tail, head, L);
  }
  return d;
}

std::string halfArrowPath(P2 tail, P2 head, double L, bool left) {
  std::string d;
  {
    TextOut out(d);
    writeHalfArrowPath(out, tail, head, L, left);
  }
  return d;
}

void writeEscaped(TextOut& out, std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
      out << escapeXml(text);
      return;
    }
  }
  out << text;
}

void writePoints(TextOut& out, const P2* points, std::size_t count) { out.points(points, count); }

void writeCurves(TextOut& out, const std::vector<P2>& curves) {
  if (curves.empty()) return;
  out << 'M';
  out.point(curves[0]) << 'C';
  writePoints(out, curves.data() + 1, curves.size() - 1);
}

void appendPoints(std::string& out, const std::vector<P2>& points) {
  TextOut text(out);
  writePoints(text, points.data(), points.size());
}

std::string pointsText(const std::vector<P2>& points) {
  std::string s;
  appendPoints(s, points);
  return s;
}

const std::string& pictureCss() {
  static const std::string css = R"(svg.pic{font-family:"DejaVu Sans",Arial,Helvetica,sans-serif;background:#fff}
svg.pic text{fill:#111;font-size:13px}
svg.pic text.small{font-size:11px}
svg.pic text.tiny{font-size:9px;fill:#333}
svg.pic text.boxnum.ondark{fill:#fff}
svg.pic text.head{font-size:14px;font-weight:bold}
svg.pic .prim{fill:none;stroke:#111;stroke-width:1.6}
svg.pic .grid{fill:none;stroke:#dcdcdc;stroke-width:0.5}
svg.pic .tick{stroke:#111;stroke-width:1.4}
svg.pic .shmax-bar{fill:none;stroke-width:4}
svg.pic .no-shmax{fill:none;stroke-width:2}
svg.pic text.site-name{font-size:10px;stroke:#fff;stroke-width:3px;paint-order:stroke;stroke-linejoin:round}
svg.pic .gc,svg.pic .kgc{fill:none;stroke-width:1;stroke-linejoin:round}
svg.pic .slip,svg.pic .kslip{stroke-width:1.8;stroke-linecap:round;stroke-linejoin:round}
svg.pic .half,svg.pic .khalf{fill:none}
svg.pic .slip.line,svg.pic .tl.line,svg.pic .kline{fill:none;stroke-width:2.4;stroke-linecap:butt}
svg.pic .gc.thin{stroke:#c4c4c4;stroke-width:0.5}
svg.pic .pole.out{stroke-width:1.5}
svg.pic .pole-cross{fill:none;stroke-width:1.3;stroke-linecap:round}
svg.pic .axis{stroke:#fff;stroke-width:1.2;paint-order:stroke}
svg.pic .ax1{fill:#b2182b}
svg.pic .ax2{fill:#e08a00}
svg.pic .ax3{fill:#2166ac}
svg.pic text.axis-label{font-size:15px;font-weight:bold;stroke:#fff;stroke-width:3.5px;paint-order:stroke;stroke-linejoin:round}
svg.pic .boot{stroke:none;opacity:0.45}
svg.pic .cone{fill:none;stroke:#222;stroke-width:1.5}
svg.pic .cone95{stroke-width:1.1;stroke-dasharray:5 3}
svg.pic .cone.ax1{stroke:#b2182b}
svg.pic .cone.ax2{stroke:#e08a00}
svg.pic .cone.ax3{stroke:#2166ac}
svg.pic .shmax,svg.pic .kshmax{fill:#111;stroke:#111;stroke-width:3.2;stroke-linejoin:round}
svg.pic .pole,svg.pic .kpole{stroke:#111;stroke-width:0.5}
svg.pic .tl,svg.pic .ktl{stroke-width:1.5;stroke-linecap:round}
svg.pic .frame{fill:none;stroke:#111;stroke-width:1.2}
svg.pic .mask{fill:none;stroke:#fff;stroke-width:12}
svg.pic .contour{fill:none;stroke:#c51b7d;stroke-width:1.1;stroke-dasharray:5 3;stroke-linecap:round}
svg.pic .contour.half{stroke-width:1.7;stroke-dasharray:none}
svg.pic .frame-thin{stroke:#777;stroke-width:0.6}
svg.pic .petal{fill:#8fa3bf;stroke:#2e3d52;stroke-width:0.9}
svg.pic .p-axis{fill:#111;stroke:#fff;stroke-width:1}
svg.pic .t-axis{fill:#fff;stroke:#111;stroke-width:1.2}
svg.pic .mohr{fill:none;stroke:#111;stroke-width:1.3}
svg.pic .mp,svg.pic .kmp{stroke-width:1.4}
svg.pic .friction-zone{fill:#fbe3d6;stroke:none}
svg.pic .friction{fill:none;stroke:#555;stroke-width:1.3;stroke-dasharray:7 3}
svg.pic .bar{fill:#b9c3d0;stroke:#4a5566;stroke-width:0.8}
svg.pic .box{stroke:#fff;stroke-width:0.6}
svg.pic .box.dense{stroke:none}
svg.pic .box.out{stroke-width:2}
svg.pic .box.dense.out{stroke:none}
svg.pic .threshold{stroke:#b2182b;stroke-width:1.5;stroke-dasharray:6 4;fill:none}
svg.pic text.threshold-label{fill:#b2182b;font-size:11px}
svg.pic .hl{stroke-width:3.5;opacity:1}
svg.pic circle.hl{stroke:#000;stroke-width:2.5}
svg.pic rect.hl{stroke:#000;stroke-width:2}
svg.pic text.hl{font-weight:bold;fill:#000}
)";
  return css;
}

}  // namespace graphics

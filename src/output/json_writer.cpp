#include "output/json_writer.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "output/float_text.hpp"
#include "shared/utf8.hpp"

namespace output {

namespace {

// The significant digits of a decimal and the power of ten of the first.
struct Decimal {
  bool negative = false;
  char digits[48] = {};
  int count = 0;     // digits, the last one not 0 (unless the only one)
  int exponent = 0;  // value = d.ddd x 10^exponent
};

// The decimal std::to_chars writes, in fixed ("-0.0077", "90282311680") or
// scientific ("1e-05", "5.3e+00") form.
Decimal decimalOf(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  int point = -1;   // digits (leading zeros included) before the decimal point
  int read = 0;     // digits read, leading zeros included
  int leading = 0;  // leading zeros
  for (; p != last && *p != 'e'; ++p) {
    if (*p == '.') {
      point = read;
      continue;
    }
    if (d.count == 0 && *p == '0') {
      ++leading;
    } else {
      d.digits[d.count++] = *p;
    }
    ++read;
  }
  if (point < 0) point = read;
  int e = 0;
  if (p != last) {
    ++p;  // 'e'
    const bool down = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; p != last; ++p) e = 10 * e + (*p - '0');
    if (down) e = -e;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.digits[d.count++] = '0';
  d.exponent = e + point - leading - 1;
  return d;
}

constexpr char kZeros[] = "0000000000000000";

// The decimal laid out at O as nlohmann::json's dump does: fixed notation
// while the decimal point falls within -4 < n <= 15 digits from the first
// digit. The digits are moved in copies of fixed size (D.digits holds 48
// bytes, O has room for kJsonRealRoom) whose bytes beyond the text are
// written over or left past its end; returns the end.
char* layout(char* o, const Decimal& d) {
  const char* digits = d.digits;
  const int k = d.count;
  const int n = d.exponent + 1;
  constexpr int kMinExp = -4, kMaxExp = 15;
  *o = '-';
  o += d.negative ? 1 : 0;
  if (k <= n && n <= kMaxExp) {
    std::memcpy(o, digits, 16);  // k <= 15
    std::memcpy(o + k, kZeros, 16);
    o += n;
    std::memcpy(o, ".0", 2);
    return o + 2;
  }
  if (0 < n && n <= kMaxExp) {
    std::memcpy(o, digits, 16);
    o[n] = '.';
    std::memcpy(o + n + 1, digits + n, 32);
    return o + k + 1;
  }
  if (kMinExp < n && n <= 0) {
    std::memcpy(o, "0.0000", 6);
    o += 2 - n;
    std::memcpy(o, digits, 32);
    return o + k;
  }
  *o++ = digits[0];
  if (k > 1) {
    *o = '.';
    std::memcpy(o + 1, digits + 1, 32);
    o += k;
  }
  *o++ = 'e';
  const int x = n - 1;
  *o++ = x < 0 ? '-' : '+';
  const unsigned a = static_cast<unsigned>(x < 0 ? -x : x);
  if (a >= 100) *o++ = static_cast<char>('0' + a / 100);
  *o++ = static_cast<char>('0' + a / 10 % 10);
  *o++ = static_cast<char>('0' + a % 10);
  return o;
}

// The double nearest SIGNIFICAND x 10^EXPONENT (SIGNIFICAND below 10^15),
// when one correctly rounded operation gives it (a power of ten exact in
// double); else false.
bool nearestDouble(bool negative, std::uint64_t significand, int exponent, double& value) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (exponent < -22 || exponent > 22) return false;
  const double dm = static_cast<double>(significand);  // exact: below 2^53
  value = exponent >= 0 ? dm * kPow10[exponent] : dm / kPow10[-exponent];
  if (negative) value = -value;
  return true;
}

// Whether S is well-formed UTF-8 with nothing to escape but ", \ and C0 controls.
bool wellFormed(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = utf8CharLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

constexpr std::uint64_t kPow10Int[] = {1,          10,          100,          1000,          10000,
                                       100000,     1000000,     10000000,     100000000,     1000000000,
                                       10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

constexpr char kHex[] = "0123456789abcdef";

// The number of decimal digits of V (nonzero, below 10^10).
int digitCount(std::uint64_t v) {
  const int t = ((64 - std::countl_zero(v)) * 1233) >> 12;  // 1233 / 2^12 just above log10 2
  return t + 1 - (v < kPow10Int[t] ? 1 : 0);
}

// The eight digits of V (below 10^8) as the bytes of a word, the first
// digit in the lowest byte (as stored, the first byte): V split in halves of four digits, those in
// pairs and the pairs in digits, each lane of the word divided at once
// (10486 / 2^20 and 103 / 2^10 are exact divisions by 100 and 10 there).
[[gnu::always_inline]] inline std::uint64_t eightDigits(std::uint32_t v) {
  const std::uint64_t halves = v / 10000 | static_cast<std::uint64_t>(v % 10000) << 32;
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000Fu;
  const std::uint64_t digits = (tens | (pairs - 10 * tens) << 8) + 0x3030303030303030u;
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(digits);
  return digits;
}

// WORD of eightDigits() with its first N digits (zeros) dropped.
std::uint64_t withoutLeading(std::uint64_t word, int n) {
  if constexpr (std::endian::native == std::endian::big) return word << (8 * n);
  return word >> (8 * n);
}

// The COUNT digits of V written at O (up to 16 bytes written).
void writeDigits(char* o, std::uint64_t v, int count) {
  if (count > 9) {
    // Whole floats from 2^24 on: up to 14 digits.
    const std::uint64_t word = withoutLeading(eightDigits(static_cast<std::uint32_t>(v / 100000000)), 16 - count);
    std::memcpy(o, &word, 8);
    const std::uint64_t rest = eightDigits(static_cast<std::uint32_t>(v % 100000000));
    std::memcpy(o + count - 8, &rest, 8);
    return;
  }
  const std::uint32_t w = static_cast<std::uint32_t>(v);
  if (count == 9) {
    *o++ = static_cast<char>('0' + w / 100000000);
    const std::uint64_t word = eightDigits(w % 100000000);
    std::memcpy(o, &word, 8);
    return;
  }
  const std::uint64_t word = withoutLeading(eightDigits(w), 8 - count);
  std::memcpy(o, &word, 8);
}

// The text of a float of the usual range, 2^-23 <= |x| < 2^24 (BITS its
// bits), written at O (room for kJsonRealRoom bytes); returns its end, or
// nullptr where the general way is needed (two decimals as near, a power of
// ten). There the shortest decimal of the float is that of the double nearest
// it (every float of the range was tried), so that no double is formed. Its nine
// digits D, decimal point K places from the right and last J digits zeros,
// are laid out as layout() lays them out: fixed notation from 1e-4 on, and
// the few floats below as "1.5e-05".
[[gnu::always_inline]] inline char* writeUsualFloat(char* o, std::uint32_t bits) {
  const float_digits::UsualBounds b = float_digits::usualBounds(bits);
  const float_digits::Fewest f = float_digits::fewest(b.first, b.last, b.twice, [&] { return b.twiceRest == 0; },
                                                      float_digits::usualCountPower);
  if (f.halfway || f.j == 9) return nullptr;
  // 10^8 <= D < 10^9.
  const std::uint32_t d = static_cast<std::uint32_t>(f.q * float_digits::kTenToThe[f.j]);
  const std::uint32_t lead = d / 100000000;
  // The digits of D and zeros after them, sixteen bytes.
  char s[16];
  const std::uint64_t rest = eightDigits(d - lead * 100000000);
  std::uint64_t words[2];
  if constexpr (std::endian::native == std::endian::big) {
    words[0] = (static_cast<std::uint64_t>('0' + lead) << 56) | rest >> 8;
    words[1] = (rest << 56) | 0x0030303030303030u;
  } else {
    words[0] = ('0' + lead) | rest << 8;
    words[1] = (rest >> 56) | 0x3030303030303000u;
  }
  std::memcpy(s, words, 16);
  const int count = 9 - f.j;  // significant digits
  const int n = 9 - b.k;      // digits before the point, at most 8 here
  *o = '-';
  o += bits >> 31;
  if (n > 0) {
    // "35.0", "5.3": after the point the digits left, or the zero after them.
    std::memcpy(o, s, 16);
    o[n] = '.';
    std::memcpy(o + n + 1, s + n, 8);
    return o + 1 + (count > n ? count : n + 1);
  }
  if (n > -4) {
    std::memcpy(o, "0.000000", 8);
    o += 2 - n;
    std::memcpy(o, s, 16);
    return o + count;
  }
  *o = s[0];
  o[1] = '.';
  std::memcpy(o + 2, s + 1, 8);
  o += count > 1 ? count + 1 : 1;
  std::memcpy(o, "e-0", 3);
  o[3] = static_cast<char>('0' + 1 - n);
  return o + 4;
}

// Whether the float of BITS is of the usual range.
bool usualFloat(std::uint32_t bits) { return ((bits >> 23) & 0xFFu) - 104u < 47u; }

// The most bytes S takes escaped between its quotes.
std::size_t escapedRoom(std::string_view s) { return 6 * s.size() + 2; }

// S (well-formed) between quotes with ", \ and the C0 controls escaped,
// written at O (room for escapedRoom(S) bytes); returns the end.
char* writeEscaped(char* o, std::string_view s) {
  *o++ = '"';
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != '"' && c != '\\') {
      *o++ = ch;
      continue;
    }
    *o++ = '\\';
    switch (c) {
      case '"': *o++ = '"'; break;
      case '\\': *o++ = '\\'; break;
      case '\b': *o++ = 'b'; break;
      case '\f': *o++ = 'f'; break;
      case '\n': *o++ = 'n'; break;
      case '\r': *o++ = 'r'; break;
      case '\t': *o++ = 't'; break;
      default:
        std::memcpy(o, "u00", 3);
        o[3] = kHex[c >> 4];
        o[4] = kHex[c & 0xF];
        o += 5;
    }
  }
  *o++ = '"';
  return o;
}

// S as a JSON string that is not well-formed UTF-8: as the replacing dump
// of nlohmann::json writes it.
std::string replacedText(std::string_view s) {
  return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

char* writeJsonDouble(char* o, double x) {
  if (x == 0) {
    std::memcpy(o, "-0.0", 4);
    if (std::signbit(x)) return o + 4;
    std::memcpy(o, "0.0", 3);
    return o + 3;
  }
  // A whole number below 10^15 (a weight of 1): its digits are the shortest
  // (the doubles there lie less than 1 apart), written in fixed form.
  if (std::fabs(x) < 1e15) {
    const auto whole = static_cast<std::int64_t>(x);
    if (static_cast<double>(whole) == x) {
      o = std::to_chars(o, o + 24, whole).ptr;
      std::memcpy(o, ".0", 2);
      return o + 2;
    }
  }
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  return layout(o, decimalOf(buf, r.ptr));
}

// X at O (room for kJsonRealRoom bytes) as JsonWriter::real() writes it;
// returns the end.
char* writeAnyFloat(char* o, float x);
[[gnu::always_inline]] inline char* writeReal(char* o, float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  if (usualFloat(bits)) {
    if (char* end = writeUsualFloat(o, bits)) return end;
  }
  if (std::isfinite(x)) return writeAnyFloat(o, x);
  std::memcpy(o, "null", 4);
  return o + 4;
}

// Any finite float, in the way of output::floatDecimal.
[[gnu::noinline]] char* writeAnyFloat(char* o, float x) {
  if (x == 0) return writeJsonDouble(o, static_cast<double>(x));
  // output::floatDecimal's double: the one nearest the text std::to_chars
  // gives x (its shortest decimal, but a whole float written in fixed form,
  // when that is no longer than the scientific one, is written exactly),
  // unless that double rounds to another float (then the exact widening of
  // x). Its shortest decimal is that text's.
  const ShortestDecimal shortest = shortestDecimal(x);
  std::uint64_t significand = shortest.significand;
  int exponent = shortest.exponent;
  int count = digitCount(significand);
  const float magnitude = std::fabs(x);
  if (exponent >= 0 && magnitude >= 0x1p24f && count + exponent <= count + (count > 1 ? 1 : 0) + 4) {
    significand = static_cast<std::uint64_t>(magnitude);
    exponent = 0;
    while (significand % 10 == 0) {
      significand /= 10;
      ++exponent;
    }
    count = digitCount(significand);
  }
  Decimal decimal;
  decimal.negative = x < 0;
  decimal.count = count;
  decimal.exponent = exponent + count - 1;
  writeDigits(decimal.digits, significand, count);
  double d = 0;
  if (!nearestDouble(decimal.negative, significand, exponent, d)) {
    char text[48];
    char* end = std::copy(decimal.digits, decimal.digits + count, text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    if (std::from_chars(text, end, d).ec != std::errc()) d = static_cast<double>(magnitude);
    if (decimal.negative) d = -d;
  }
  if (static_cast<float>(d) != x) return writeJsonDouble(o, static_cast<double>(x));
  return layout(o, decimal);
}

}  // namespace

void appendJsonDouble(std::string& out, double x) {
  char buf[kJsonRealRoom];
  out.append(buf, writeJsonDouble(buf, x));
}

void appendJsonFloat(std::string& out, float x) {
  char buf[kJsonRealRoom];
  out.append(buf, writeJsonFloat(buf, x));
}

char* writeJsonFloat(char* o, float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  if (usualFloat(bits)) {
    if (char* end = writeUsualFloat(o, bits)) return end;
  }
  return writeAnyFloat(o, x);
}

void JsonWriter::grow(std::size_t n) {
  // The text grows by small steps into the room reserved: resizing fills
  // the new bytes, cheaply in short runs, where filling the whole room at
  // once would take an instruction a byte.
  constexpr std::size_t kStep = 1024;
  const std::size_t used = at_ ? static_cast<std::size_t>(at_ - out_.data()) : 0;
  if (out_.capacity() < used + n + kStep) out_.reserve(std::max(2 * out_.capacity(), used + n + kStep));
  out_.resize(used + n + kStep);
  at_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void JsonWriter::reserve(std::size_t bytes) {
  const std::size_t used = at_ ? static_cast<std::size_t>(at_ - out_.data()) : 0;
  out_.reserve(bytes);
  if (at_) {
    at_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }
}

void JsonWriter::misplacedMember(int depth) const {
  throw std::logic_error("JSON writer: a member laid out for depth " + std::to_string(depth) +
                         " after the first was written at depth " + std::to_string(depth_) +
                         (first_ ? " as the first member" : "") + (afterKey_ ? " where a value was due" : ""));
}

char* JsonWriter::separator(std::size_t n) {
  if (depth_ == 0) return room(n);
  char* o = room(2 * static_cast<std::size_t>(depth_) + 35 + n);
  *o = ',';
  o += first_ ? 0 : 1;
  first_ = false;
  return lineBreak(o);
}

void JsonWriter::open(char bracket) {
  char* o = valueStart(1);
  *o = bracket;
  done(o + 1);
  enclosing_ = (enclosing_ << 1) | (first_ ? 1u : 0u);
  first_ = true;
  ++depth_;
}

void JsonWriter::close(char bracket) {
  --depth_;
  char* o = room(2 * static_cast<std::size_t>(depth_) + 35);
  if (!first_) o = lineBreak(o);
  *o = bracket;
  done(o + 1);
  first_ = (enclosing_ & 1u) != 0;
  enclosing_ >>= 1;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  char* o = keyStart(name.size() + 3);
  std::memcpy(o, name.data(), name.size());
  keyEnd(o + name.size());
}

void JsonWriter::textKey(std::string_view name) {
  string(name);
  append(": ");
  afterKey_ = true;
}

void JsonWriter::null() {
  char* o = valueStart(4);
  std::memcpy(o, "null", 4);
  done(o + 4);
}

void JsonWriter::boolean(bool b) {
  char* o = valueStart(5);
  std::memcpy(o, b ? "true" : "false", 5);
  done(o + (b ? 4 : 5));
}

void JsonWriter::integer(std::int64_t v) {
  char* o = valueStart(24);
  // The usual ones, angles and counts, below 1000.
  if (static_cast<std::uint64_t>(v) < 1000) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const unsigned u = static_cast<unsigned>(v);
    if (u < 10) {
      *o = static_cast<char>('0' + u);
      done(o + 1);
    } else if (u < 100) {
      std::memcpy(o, kPairs + 2 * u, 2);
      done(o + 2);
    } else {
      *o = static_cast<char>('0' + u / 100);
      std::memcpy(o + 1, kPairs + 2 * (u % 100), 2);
      done(o + 3);
    }
    return;
  }
  done(std::to_chars(o, o + 24, v).ptr);
}

void JsonWriter::unsignedInteger(std::uint64_t v) {
  char* o = valueStart(24);
  done(std::to_chars(o, o + 24, v).ptr);
}

void JsonWriter::number(double x) {
  char* o = valueStart(kJsonRealRoom);
  if (std::isfinite(x)) {
    done(writeJsonDouble(o, x));
  } else {
    std::memcpy(o, "null", 4);
    done(o + 4);
  }
}

// The most frequent value of the documents.
void JsonWriter::real(float x) { done(writeReal(valueStart(kJsonRealRoom), x)); }

void JsonWriter::keyedReal(const char* text, std::size_t n, float x) {
  char* o = room(kPaddedKey + kJsonRealRoom);
  std::memcpy(o, text, kPaddedKey);
  done(writeReal(o + n, x));
}

void JsonWriter::string(std::string_view s) {
  if (!wellFormed(s)) {
    beforeValue();
    append(replacedText(s));
    return;
  }
  char* o = valueStart(escapedRoom(s));
  done(writeEscaped(o, s));
}

void JsonWriter::letter(char c) {
  if (c < 0x20 || c == '"' || c == '\\') {
    string(std::string_view(&c, 1));
    return;
  }
  char* o = valueStart(3);
  o[0] = '"';
  o[1] = c;
  o[2] = '"';
  done(o + 3);
}

std::string JsonWriter::finish() && {
  out_.resize(at_ ? static_cast<std::size_t>(at_ - out_.data()) : 0);
  out_ += '\n';
  at_ = end_ = nullptr;
  return std::move(out_);
}

}  // namespace output

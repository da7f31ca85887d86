#include "output/json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "output/float_text.hpp"
#include "shared/utf8.hpp"

namespace output {

namespace {

// The significant digits of a decimal and the power of ten of the first.
struct Decimal {
  bool negative = false;
  char digits[48];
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

// The decimal laid out as nlohmann::json's dump does: fixed notation while
// the decimal point falls within -4 < n <= 15 digits from the first digit.
void layout(std::string& out, const Decimal& d) {
  char buf[48];
  char* o = buf;
  const char* digits = d.digits;
  const int k = d.count;
  const int n = d.exponent + 1;
  constexpr int kMinExp = -4, kMaxExp = 15;
  if (d.negative) *o++ = '-';
  auto copy = [&](const char* from, int count) {
    for (int i = 0; i < count; ++i) *o++ = from[i];
  };
  if (k <= n && n <= kMaxExp) {
    copy(digits, k);
    for (int i = k; i < n; ++i) *o++ = '0';
    *o++ = '.';
    *o++ = '0';
  } else if (0 < n && n <= kMaxExp) {
    copy(digits, n);
    *o++ = '.';
    copy(digits + n, k - n);
  } else if (kMinExp < n && n <= 0) {
    *o++ = '0';
    *o++ = '.';
    for (int i = n; i < 0; ++i) *o++ = '0';
    copy(digits, k);
  } else {
    *o++ = digits[0];
    if (k > 1) {
      *o++ = '.';
      copy(digits + 1, k - 1);
    }
    *o++ = 'e';
    const int x = n - 1;
    *o++ = x < 0 ? '-' : '+';
    const unsigned a = static_cast<unsigned>(x < 0 ? -x : x);
    if (a >= 100) *o++ = static_cast<char>('0' + a / 100);
    *o++ = static_cast<char>('0' + a / 10 % 10);
    *o++ = static_cast<char>('0' + a % 10);
  }
  out.append(buf, o);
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

void appendEscaped(std::string& out, std::string_view s) {
  if (!wellFormed(s)) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

}  // namespace

void appendJsonDouble(std::string& out, double x) {
  if (x == 0) {
    out += std::signbit(x) ? "-0.0" : "0.0";
    return;
  }
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  layout(out, decimalOf(buf, r.ptr));
}

void appendJsonFloat(std::string& out, float x) {
  if (x == 0) {
    out += std::signbit(x) ? "-0.0" : "0.0";
    return;
  }
  // output::floatDecimal's double: the one nearest the text std::to_chars
  // gives x (its shortest decimal, but a whole float written in fixed form,
  // when that is no longer than the scientific one, is written exactly),
  // unless that double rounds to another float (then the exact widening of
  // x). Its shortest decimal is that text's.
  const ShortestDecimal shortest = shortestDecimal(x);
  std::uint64_t significand = shortest.significand;
  int exponent = shortest.exponent;
  int count = 1;
  while (count < 10 && significand >= kPow10Int[count]) ++count;
  const float magnitude = std::fabs(x);
  if (exponent >= 0 && magnitude >= 0x1p24f && count + exponent <= count + (count > 1 ? 1 : 0) + 4) {
    significand = static_cast<std::uint64_t>(magnitude);
    exponent = 0;
    while (significand % 10 == 0) {
      significand /= 10;
      ++exponent;
    }
    count = 1;
    while (significand >= kPow10Int[count]) ++count;
  }
  Decimal decimal;
  decimal.negative = x < 0;
  decimal.count = count;
  decimal.exponent = exponent + count - 1;
  for (std::uint64_t rest = significand, i = static_cast<std::uint64_t>(count); i-- > 0; rest /= 10)
    decimal.digits[i] = static_cast<char>('0' + rest % 10);
  double d = 0;
  if (!nearestDouble(decimal.negative, significand, exponent, d)) {
    char text[48];
    char* end = std::copy(decimal.digits, decimal.digits + count, text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    if (std::from_chars(text, end, d).ec != std::errc()) d = static_cast<double>(magnitude);
    if (decimal.negative) d = -d;
  }
  if (static_cast<float>(d) != x) {
    appendJsonDouble(out, static_cast<double>(x));
    return;
  }
  layout(out, decimal);
}

void JsonWriter::separator() {
  // ",\n" and the indentation of the level, in one append.
  static constexpr char kBreak[] = ",\n                                                              ";
  const std::size_t indent = static_cast<std::size_t>(2 * depth_);
  if (indent + 2 < sizeof kBreak) {
    out_.append(kBreak + (first_ ? 1 : 0), indent + (first_ ? 1 : 2));
  } else {
    out_ += first_ ? "\n" : ",\n";
    out_.append(indent, ' ');
  }
  first_ = false;
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
  } else if (depth_ > 0) {
    separator();
  }
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  enclosing_ = (enclosing_ << 1) | (first_ ? 1u : 0u);
  first_ = true;
  ++depth_;
}

void JsonWriter::close(char bracket) {
  --depth_;
  if (!first_) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(2 * depth_), ' ');
  }
  out_ += bracket;
  first_ = (enclosing_ & 1u) != 0;
  enclosing_ >>= 1;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  // The separator, the indentation and "NAME": in one append.
  const std::size_t indent = static_cast<std::size_t>(2 * depth_);
  char buf[160];
  if (indent + name.size() + 7 <= sizeof buf) {
    char* o = buf;
    if (!first_) *o++ = ',';
    *o++ = '\n';
    for (std::size_t i = 0; i < indent; ++i) *o++ = ' ';
    *o++ = '"';
    for (const char c : name) *o++ = c;
    *o++ = '"';
    *o++ = ':';
    *o++ = ' ';
    out_.append(buf, static_cast<std::size_t>(o - buf));
    first_ = false;
    afterKey_ = true;
    return;
  }
  separator();
  out_ += '"';
  out_ += name;
  out_ += "\": ";
  afterKey_ = true;
}

void JsonWriter::textKey(std::string_view name) {
  separator();
  appendEscaped(out_, name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

void JsonWriter::boolean(bool b) {
  beforeValue();
  out_ += b ? "true" : "false";
}

void JsonWriter::integer(std::int64_t v) {
  beforeValue();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonWriter::unsignedInteger(std::uint64_t v) {
  beforeValue();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonWriter::number(double x) {
  beforeValue();
  if (std::isfinite(x)) {
    appendJsonDouble(out_, x);
  } else {
    out_ += "null";
  }
}

void JsonWriter::real(float x) {
  beforeValue();
  if (std::isfinite(x)) {
    appendJsonFloat(out_, x);
  } else {
    out_ += "null";
  }
}

void JsonWriter::string(std::string_view s) {
  beforeValue();
  appendEscaped(out_, s);
}

std::string JsonWriter::finish() && {
  out_ += '\n';
  return std::move(out_);
}

}  // namespace output

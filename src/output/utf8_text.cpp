// Well-formed UTF-8 (RFC 3629): a lead byte 00-7F alone; C2-DF plus one
// continuation 80-BF; E0-EF plus two, where E0 needs A0-BF next (no overlong
// form) and ED needs 80-9F (no surrogate); F0-F4 plus three, where F0 needs
// 90-BF next and F4 needs 80-8F (nothing above U+10FFFF).
#include "output/utf8_text.hpp"

namespace output {

namespace {

bool wellFormed(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  auto cont = [&](std::size_t k, unsigned lo, unsigned hi) {
    return k < n && at(k) >= lo && at(k) <= hi;
  };
  while (i < n) {
    const unsigned c = at(i);
    std::size_t len;
    unsigned lo = 0x80, hi = 0xBF;
    if (c < 0x80) {
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (len > 1 && !cont(i + 1, lo, hi)) return false;
    for (std::size_t k = 2; k < len; ++k)
      if (!cont(i + k, 0x80, 0xBF)) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string utf8Text(std::string_view s) {
  if (wellFormed(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() * 2);
  for (const char ch : s) {
    const unsigned c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace output

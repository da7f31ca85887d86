#pragma once
// Well-formed UTF-8 (RFC 3629), one character at a time: a lead byte 00-7F
// alone; C2-DF plus one continuation 80-BF; E0-EF plus two, where E0 needs
// A0-BF next (no overlong form) and ED needs 80-9F (no surrogate); F0-F4
// plus three, where F0 needs 90-BF next and F4 needs 80-8F (nothing above
// U+10FFFF).
#include <cstddef>
#include <string_view>

// Length in bytes of the well-formed character that starts at byte I of S,
// or 0 when the bytes there are not one (a stray continuation byte, a
// sequence cut short by the end of S, an overlong form).
constexpr std::size_t utf8CharLength(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  if (i >= n) return 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = at(i);
  std::size_t len = 0;
  unsigned lo = 0x80, hi = 0xBF;
  if (c < 0x80) {
    return 1;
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
    return 0;
  }
  if (i + len > n) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return len;
}

// The length of the longest prefix of S, at most LIMIT bytes, that does not
// end inside a well-formed character: LIMIT itself unless a well-formed
// multi-byte character starts before LIMIT and ends after it.
constexpr std::size_t utf8CutBefore(std::string_view s, std::size_t limit) {
  if (limit >= s.size()) return limit;
  std::size_t start = limit;
  // The lead byte of a character that could cross the cut is at most 3 bytes back.
  for (std::size_t back = 1; back <= 3 && back <= limit; ++back) {
    const std::size_t i = limit - back;
    const std::size_t len = utf8CharLength(s, i);
    if (len > back) start = i;
    if (len > 0) break;
  }
  return start;
}

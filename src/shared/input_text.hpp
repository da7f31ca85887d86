#pragma once
// Text of the input files (titles, labels, quadrant letters) and of the
// names given to the program, as UTF-8 for every writer that declares UTF-8:
// the JSON, the summary, the page and its pictures. One rule, so that each
// of them shows the same characters for the same bytes.
#include <string>
#include <string_view>

#include "shared/utf8.hpp"

// S itself when it is well-formed UTF-8; otherwise S read as Latin-1 (ISO
// 8859-1, the usual encoding of older data files), each byte becoming the
// character of that code: "\xE9" becomes "é" ("\xC3\xA9"). The whole text
// is read one way: a text that mixes both is read as Latin-1. Control
// characters pass unchanged; each writer escapes them its own way.
inline std::string utf8OrLatin1(std::string_view s) {
  bool wellFormed = true;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8CharLength(s, i);
    if (len == 0) {
      wellFormed = false;
      break;
    }
    i += len;
  }
  if (wellFormed) return std::string(s);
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

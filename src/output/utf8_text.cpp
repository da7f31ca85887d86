// Well-formed UTF-8 as shared/utf8.hpp reads it.
#include "output/utf8_text.hpp"

#include "shared/utf8.hpp"

namespace output {

namespace {

bool wellFormed(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8CharLength(s, i);
    if (len == 0) return false;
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

#include "layout/message_text.hpp"

#include "shared/utf8.hpp"

namespace layout {

std::string messageText(std::string_view s) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t len = utf8CharLength(s, i);
    if (len > 1 || (len == 1 && c >= 0x20 && c < 0x7F)) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
      ++i;
    }
  }
  return out;
}

}  // namespace layout

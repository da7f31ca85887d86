/*
 * Turns text into something safe to show on a terminal. Each byte that is not printable ASCII or
 * part of a printable UTF-8 character is escaped as \xNN. Multi-line text is split at line feeds,
 * each line is escaped on its own, and the line feeds are kept.
 */
#include "layout/message_text.hpp"

#include "shared/utf8.hpp"

namespace layout {

std::string messageText(std::string_view s) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  auto escape = [&](std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    out += "\\x";
    out += HEX[c >> 4];
    out += HEX[c & 0xF];
  };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t len = utf8CharLength(s, i);
    // A C1 control (U+0080 to U+009F) is well-formed UTF-8 that some
    // terminals obey as they do ESC: U+009B is CSI.
    const bool c1 = len == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) <= 0x9F;
    const bool printable = len == 1 ? c >= 0x20 && c < 0x7F : len > 1 && !c1;
    // When utf8CharLength gives 0, only that one byte is escaped (len is neither 1 nor above 1, so
    // not printable), and the scan moves on by a single byte.
    const std::size_t n = len > 0 ? len : 1;
    if (printable) {
      out.append(s.substr(i, n));
    } else {
      for (std::size_t k = i; k < i + n; ++k) escape(k);
    }
    i += n;
  }
  return out;
}

std::string messageLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // Each line feed closes one line. The text after the last line feed, possibly empty, is escaped
  // and appended with no line feed after it.
  for (std::size_t at; (at = text.find('\n', from)) != std::string_view::npos; from = at + 1) {
    out += messageText(text.substr(from, at - from));
    out += '\n';
  }
  return out + messageText(text.substr(from));
}

}  // namespace layout

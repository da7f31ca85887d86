#pragma once
// Text of the input files made fit for UTF-8 outputs (JSON, CSV).
#include <string>
#include <string_view>

namespace output {

// s itself when it is well-formed UTF-8; otherwise s read as Latin-1 (ISO
// 8859-1, the usual encoding of older data files), each byte becoming the
// character of that code: "\xE9" becomes "é" ("\xC3\xA9"). The same rule as
// the page and its pictures (utf8OrLatin1, shared/input_text.hpp).
std::string utf8Text(std::string_view s);

}  // namespace output

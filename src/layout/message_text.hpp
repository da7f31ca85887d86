#pragma once
// Text of the input files and of names made fit for a one-line message.
#include <string>
#include <string_view>

namespace layout {

// S with every byte that is not printable ASCII or part of a well-formed
// UTF-8 character written as \xNN: a NUL, a control character, a line feed
// or a stray byte of a binary file. "a\0b\xFF" becomes "a\x00b\xFF" (as
// text); "é" in UTF-8 stays.
std::string messageText(std::string_view s);

}  // namespace layout

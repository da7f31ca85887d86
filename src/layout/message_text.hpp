#pragma once
// Text of the input files and of names made fit for a message on a terminal:
// one message a line, nothing in it that the terminal would obey.
#include <string>
#include <string_view>

namespace layout {

// S on one line, every byte that is not printable ASCII or part of a
// well-formed, printable UTF-8 character written as \xNN: a NUL (the text
// after it kept), a control character such as ESC (\x1B), a line feed
// (\x0A), DEL, a stray byte of a binary file, and the bytes of a C1 control
// character (U+0080 to U+009F; "\xC2\x9B", the one-character CSI, becomes
// the text \xC2\x9B). "a\0b\xFF" becomes "a\x00b\xFF" (as text); "é" in
// UTF-8 stays.
std::string messageText(std::string_view s);

// Several messages joined by line feeds, each line made printable as by
// messageText and the line feeds between them kept: "a\nb\x1B" becomes
// "a", a line feed, "b\x1B" (as text). For a text that may hold one message
// a line (the errors of a table followed by their count, say); a single
// message, whose name or field could hold a line feed, takes messageText.
std::string messageLines(std::string_view text);

}  // namespace layout

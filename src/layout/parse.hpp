#pragma once
// A layout parsed into a flat list of codes. The outer parentheses are not
// codes: the list ends with End, which stands for the closing parenthesis of
// the whole layout.
#include <string_view>

namespace layout {

enum class CodeKind : unsigned char {
  I, F, E, A, L, Z,  // data codes
  X,                 // move n columns right
  T,                 // move to column n
  Slash,             // end the record
  Literal,           // quoted text or nHtext
  Open,              // n( ... ; `other` is the index of its Close
  Close,             // ) ; `other` is the index of its Open
  End,
};

struct Code {
  CodeKind kind;
  int repeat;   // repeat count (data codes, groups), columns for X
  int w;        // width (-1 for A without width); column for T
  int d;        // decimals (F, E)
  int textOff;  // Literal: text in Layout::pool
  int textLen;
  int other;    // Open/Close: matching parenthesis
};

inline bool isData(CodeKind k) { return k <= CodeKind::Z; }

// Groups nest at most this deep in a layout: the parser rejects deeper ones
// and the walker keeps one frame per level.
inline constexpr int MAX_NESTING = 20;

struct Layout {
  static constexpr int MAX_CODES = 128;
  static constexpr int MAX_TEXT = 512;
  Code codes[MAX_CODES];
  int ncodes;
  char pool[MAX_TEXT];  // literal texts, quotes undoubled
  int poolLen;
  int reversion;  // index of the last outermost Open, or 0 (first code)
  bool hasData;
  char key[MAX_TEXT];  // the layout text it was parsed from
  int keyLen;

  std::string_view text(const Code& c) const {
    return {pool + c.textOff, static_cast<std::size_t>(c.textLen)};
  }
  std::string_view source() const { return {key, static_cast<std::size_t>(keyLen)}; }
};

// The parsed layout for this text, from the cache or parsed now. A malformed
// layout is a programming error: the run is aborted with a message.
const Layout& parsed(std::string_view text);

// Writes the code as it appears in a layout ("I5", "F8.4", "A") into buf.
void codeName(const Code& c, char* buf, int cap);

}  // namespace layout

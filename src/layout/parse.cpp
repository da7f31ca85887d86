/*
 * Turns layout texts such as "(I5,2(F8.2),'x')" into flat code lists and keeps each one in a
 * process-wide cache. parsed() asks LayoutCache::find, which returns a stored layout under a
 * shared lock. Otherwise find runs Parser over a fresh Layout outside any lock and then inserts
 * the result under an exclusive lock. Parser appends codes and literal text to the Layout as it
 * reads, and aborts the run on the first malformed character. codeName renders a data code back
 * into layout notation for messages.
 */
#include "layout/parse.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "layout/unit_table.hpp"

namespace layout {

namespace {

// Reads the text left to right with cursor i, filling L's codes and pool. Every error goes through
// fail, which does not return, so a finished run leaves L whole.
struct Parser {
  std::string_view s;
  std::size_t i = 0;
  Layout& L;

  [[noreturn]] void fail(const char* why) {
    programmingError("malformed layout %.*s: %s at character %d", static_cast<int>(s.size()),
                     s.data(), why, static_cast<int>(i) + 1);
  }

  // Next significant character (blanks between codes are ignored), upper case.
  char peek() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // End of text reads as '\0'. Every caller checks for it, either to report a missing code or
    // parenthesis or to end its loop.
    if (i >= s.size()) return '\0';
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return c;
  }
  bool digit() { return peek() >= '0' && peek() <= '9'; }
  // The limit is checked after each digit, so n never comes near int overflow. For "1000000", n
  // reaches 100000 at the sixth digit, which is allowed, and 1000000 at the seventh, which fails.
  int number() {
    if (!digit()) fail("number expected");
    int n = 0;
    while (digit()) {
      n = n * 10 + (s[i] - '0');
      if (n > 100000) fail("number too large");
      ++i;
    }
    return n;
  }
  Code& add(CodeKind k) {
    if (L.ncodes >= Layout::MAX_CODES) fail("too many codes");
    Code& c = L.codes[L.ncodes++];
    // Every new code starts with a repeat of 1 and no matching parenthesis (other = -1). Callers
    // then set only the fields their kind uses.
    c = Code{k, 1, 0, 0, 0, 0, -1};
    return c;
  }
  void putText(char ch) {
    if (L.poolLen >= Layout::MAX_TEXT) fail("literal text too long");
    L.pool[L.poolLen++] = ch;
  }

  void run() {
    if (peek() != '(') fail("'(' expected");
    ++i;
    // Indices of the Open codes not yet closed, innermost last.
    int stack[MAX_NESTING];
    int depth = 0;
    for (;;) {
      const char c = peek();
      if (c == '\0') fail("missing ')'");
      if (c == ',') {
        ++i;
        continue;
      }
      if (c == ')') {
        ++i;
        // A ')' at depth 0 is the layout's own closing parenthesis. It is not a code, and End is
        // added for it after the loop.
        if (depth == 0) break;
        Code& close = add(CodeKind::Close);
        // Links the Open and its Close both ways, so a walker can jump from either end of the
        // group.
        close.other = stack[--depth];
        L.codes[close.other].other = L.ncodes - 1;
        continue;
      }
      if (c == '/') {
        ++i;
        add(CodeKind::Slash);
        continue;
      }
      if (c == '\'') {
        ++i;
        Code& lit = add(CodeKind::Literal);
        lit.textOff = L.poolLen;
        for (;;) {
          if (i >= s.size()) fail("unterminated literal");
          if (s[i] == '\'') {
            // A doubled quote inside a quoted literal puts one quote into the pool, and the
            // literal goes on.
            if (i + 1 < s.size() && s[i + 1] == '\'') {
              putText('\'');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          putText(s[i++]);
        }
        lit.textLen = L.poolLen - lit.textOff;
        continue;
      }
      int n = -1;
      if (digit()) {
        n = number();
        if (n == 0) fail("zero repeat count");
      }
      const char k = peek();
      if (k == '\0') fail("code expected");
      ++i;
      switch (k) {
        case '(': {
          if (depth >= MAX_NESTING) fail("groups nested too deeply");
          Code& g = add(CodeKind::Open);
          g.repeat = n < 0 ? 1 : n;
          // Later depth-0 groups overwrite this, so it ends up at the last outermost group. In
          // "(I5,2(F8.2),3(I2))" the codes are I5=0, Open=1, F=2, Close=3, Open=4, so reversion is
          // 4.
          if (depth == 0) L.reversion = L.ncodes - 1;
          stack[depth++] = L.ncodes - 1;
          break;
        }
        case 'H': {
          if (n < 0) fail("H needs a count");
          Code& lit = add(CodeKind::Literal);
          lit.textOff = L.poolLen;
          for (int j = 0; j < n; ++j) {
            if (i >= s.size()) fail("H text runs past the layout");
            putText(s[i++]);
          }
          lit.textLen = n;
          break;
        }
        case 'X':
          add(CodeKind::X).repeat = n < 0 ? 1 : n;
          break;
        case 'T': {
          // A T code takes its column after the letter: "T12" stores 12 in w.
          if (n >= 0) fail("T takes no repeat count");
          const int col = number();
          if (col == 0) fail("T0");
          add(CodeKind::T).w = col;
          break;
        }
        case 'I':
        case 'L':
        case 'Z':
        case 'A':
        case 'F':
        case 'E': {
          const CodeKind kind = k == 'I'   ? CodeKind::I
                                : k == 'L' ? CodeKind::L
                                : k == 'Z' ? CodeKind::Z
                                : k == 'A' ? CodeKind::A
                                : k == 'F' ? CodeKind::F
                                           : CodeKind::E;
          int w = -1;
          int d = 0;
          if (digit()) {
            w = number();
            if (w == 0) fail("zero width");
          } else if (kind != CodeKind::A) {
            fail("width expected");
          }
          if (kind == CodeKind::F || kind == CodeKind::E) {
            if (peek() != '.') fail("'.d' expected");
            ++i;
            d = number();
          }
          Code& dc = add(kind);
          dc.repeat = n < 0 ? 1 : n;
          dc.w = w;
          dc.d = d;
          L.hasData = true;
          break;
        }
        default:
          // Steps back so the message points at the unknown letter itself, not the character after
          // it.
          --i;
          fail("unknown code");
      }
    }
    if (depth != 0) fail("unbalanced parentheses");
    if (peek() != '\0') fail("text after the closing parenthesis");
    // End marks the outer closing parenthesis and closes the list.
    add(CodeKind::End);
  }
};

// The cache: every layout text parsed once for the whole process and kept,
// shared by the runs of all threads. A parsed layout never changes or moves,
// so a reference stays valid after the lock is released. The program's
// layouts are its literals and the integer fields "(In)" of the selection
// list, so the table stays small.
class LayoutCache {
 public:
  // Two threads that miss on the same text may both parse it. emplace keeps the entry inserted
  // first and returns it either way, and the other thread's copy is freed when L goes out of
  // scope.
  const Layout& find(std::string_view text) {
    {
      std::shared_lock lock(mutex_);
      const auto it = table_.find(text);
      if (it != table_.end()) return *it->second;
    }
    // The text is copied into Layout::key, which holds at most MAX_TEXT characters, so a longer
    // text cannot be stored.
    if (text.size() > static_cast<std::size_t>(Layout::MAX_TEXT)) {
      programmingError("layout too long: %.*s", static_cast<int>(text.size()), text.data());
    }
    auto L = std::make_unique<Layout>();
    L->ncodes = 0;
    L->poolLen = 0;
    L->reversion = 0;
    L->hasData = false;
    std::memcpy(L->key, text.data(), text.size());
    L->keyLen = static_cast<int>(text.size());
    Parser p{text, 0, *L};
    p.run();
    std::unique_lock lock(mutex_);
    if (table_.size() >= MAX_LAYOUTS) programmingError("more than %d distinct layouts", static_cast<int>(MAX_LAYOUTS));
    const auto [it, added] = table_.emplace(std::string(text), std::move(L));
    return *it->second;
  }

 private:
  static constexpr std::size_t MAX_LAYOUTS = 4096;
  // is_transparent together with std::equal_to<> lets table_.find take a string_view without
  // building a std::string.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::shared_mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<Layout>, Hash, std::equal_to<>> table_;
};

// A function-local static is constructed once, even when threads call this at the same time.
LayoutCache& cache() {
  static LayoutCache instance;
  return instance;
}

}  // namespace

const Layout& parsed(std::string_view text) { return cache().find(text); }

void codeName(const Code& c, char* buf, int cap) {
  const char* letter = "IFEALZ";
  const char l = letter[static_cast<int>(c.kind)];
  if (c.kind == CodeKind::F || c.kind == CodeKind::E) {
    std::snprintf(buf, static_cast<std::size_t>(cap), "%c%d.%d", l, c.w, c.d);
  } else if (c.w < 0) {
    std::snprintf(buf, static_cast<std::size_t>(cap), "%c", l);
  } else {
    std::snprintf(buf, static_cast<std::size_t>(cap), "%c%d", l, c.w);
  }
}

}  // namespace layout

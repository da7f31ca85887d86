#pragma once
// A JSON document written as it is built, into one buffer: keys and
// punctuation appended in place, numbers formatted without a tree of values.
// The text is the one nlohmann::json's dump(2) gives for the same document:
// members indented by two blanks per level, "key": value, an empty object
// "{}" and an empty array "[]"; reals as the shortest decimal that reads back
// to the same double, in fixed notation for decimal exponents -5 to 14
// ("0.0001", "5.3", "35.0") and in exponent notation otherwise ("1e-05",
// "1.5e+20"); strings with ", \ and the C0 controls escaped (\b \f \n \r \t,
// the others \u00xx), other bytes as they are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace output {

// A member's name written in the code, as a template argument.
template <std::size_t N>
struct FixedName {
  char text[N];
  consteval FixedName(const char (&name)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
  }
};

// ",\n", the indentation of DEPTH, and "NAME": .
template <FixedName Name, int Depth>
consteval auto nextKeyText() {
  constexpr std::size_t kName = sizeof(Name.text) - 1;
  std::array<char, 2 + 2 * Depth + kName + 4> t{};
  std::size_t i = 0;
  t[i++] = ',';
  t[i++] = '\n';
  for (int d = 0; d < 2 * Depth; ++d) t[i++] = ' ';
  t[i++] = '"';
  for (std::size_t c = 0; c < kName; ++c) t[i++] = Name.text[c];
  t[i++] = '"';
  t[i++] = ':';
  t[i++] = ' ';
  return t;
}

// The same in 48 bytes, blanks after it.
constexpr std::size_t kPaddedKey = 48;
template <FixedName Name, int Depth>
consteval std::array<char, kPaddedKey> paddedKeyText() {
  constexpr auto kText = nextKeyText<Name, Depth>();
  static_assert(kText.size() <= kPaddedKey);
  std::array<char, kPaddedKey> t{};
  for (std::size_t i = 0; i < kPaddedKey; ++i) t[i] = i < kText.size() ? kText[i] : ' ';
  return t;
}

// ",\n" and the indentation of DEPTH, blanks after it to 48 bytes.
template <int Depth>
consteval std::array<char, kPaddedKey> paddedElementText() {
  static_assert(2 + 2 * Depth <= kPaddedKey);
  std::array<char, kPaddedKey> t{};
  for (char& c : t) c = ' ';
  t[0] = ',';
  t[1] = '\n';
  return t;
}

class JsonWriter {
 public:
  JsonWriter() = default;
  // The writer points into its own buffer: neither copied nor moved.
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  // Containers: a member's key first (key()), then its value.
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The key of the next member: NAME, which needs no escaping (the
  // document's own names). A name written in the code is laid out with its
  // quotes, colon and line break in a few fixed-size copies.
  template <std::size_t N>
  [[gnu::always_inline]] void key(const char (&name)[N]) {
    char* o = keyStart(N + 2);
    std::memcpy(o, name, N - 1);
    keyEnd(o + N - 1);
  }
  void key(std::string_view name);
  // The key of a member at DEPTH (as many containers open) after the first
  // one: its comma, line break, indentation, quotes and colon laid out at
  // compile time and written in one copy.
  template <FixedName Name, int Depth>
  [[gnu::always_inline]] void nextKey() {
    expectNext(Depth);
    static constexpr auto kText = nextKeyText<Name, Depth>();
    char* o = room(kText.size());
    std::memcpy(o, kText.data(), kText.size());
    done(o + kText.size());
    afterKey_ = true;
  }
  // A key from the inputs (any well-formed UTF-8), escaped.
  void textKey(std::string_view name);

  // A real member at DEPTH after the first one: nextKey() and real() in one
  // step, the key copied in a fixed 48 bytes.
  template <FixedName Name, int Depth>
  [[gnu::always_inline]] void nextReal(float x) {
    expectNext(Depth);
    static constexpr auto kText = paddedKeyText<Name, Depth>();
    keyedReal(kText.data(), nextKeyText<Name, Depth>().size(), x);
  }

  // A real in an array at DEPTH after its first value, the same way.
  template <int Depth>
  [[gnu::always_inline]] void nextElement(float x) {
    expectNext(Depth);
    static constexpr auto kText = paddedElementText<Depth>();
    keyedReal(kText.data(), 2 + 2 * Depth, x);
  }

  void null();
  void boolean(bool b);
  void integer(std::int64_t v);
  void unsignedInteger(std::uint64_t v);
  // A double; null when not finite.
  void number(double x);
  // A single-precision value written as the double nearest its shortest
  // decimal (output::floatDecimal): 5.3f as 5.3; null when not finite.
  void real(float x);
  // A string: well-formed UTF-8 escaped as above; anything else as the
  // replacing dump of nlohmann::json writes it.
  void string(std::string_view s);
  // The string of the one character C, below 0x80.
  void letter(char c);

  // Room for BYTES of text, to append without moving it.
  void reserve(std::size_t bytes);

  // The document, ending with a line feed.
  std::string finish() &&;

 private:
  // Room for N more bytes at the end of the text: out_ is kept longer than
  // the text, written up to at_, with room up to end_.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) grow(n);
    return at_;
  }
  void grow(std::size_t n);
  // The text written up to END, in the room room() gave.
  void done(char* end) { at_ = end; }
  void append(std::string_view s) {
    if (s.empty()) return;  // an empty view may hold no pointer for memcpy
    char* o = room(s.size());
    std::memcpy(o, s.data(), s.size());
    done(o + s.size());
  }
  // A line break and the indentation of the level at O (with room for 33
  // bytes or the indentation); returns its end.
  char* lineBreak(char* o) const {
    static constexpr char kBlanks[] = "                                ";
    *o++ = '\n';
    const std::size_t width = 2 * static_cast<std::size_t>(depth_);
    if (width <= 32) {
      std::memcpy(o, kBlanks, 32);
    } else {
      std::memset(o, ' ', width);
    }
    return o + width;
  }
  // The separator, the indentation and the opening quote of a key, with
  // NAMEROOM bytes for the name and its closing; returns where the name goes.
  [[gnu::always_inline]] char* keyStart(std::size_t nameRoom) {
    char* o = room(2 * static_cast<std::size_t>(depth_) + 36 + nameRoom);
    *o = ',';
    o += first_ ? 0 : 1;
    o = lineBreak(o);
    *o++ = '"';
    return o;
  }
  [[gnu::always_inline]] void keyEnd(char* o) {
    std::memcpy(o, "\": ", 3);
    done(o + 3);
    first_ = false;
    afterKey_ = true;
  }
  // Where a value goes after its separator, with N bytes of room for it.
  char* valueStart(std::size_t n) {
    if (afterKey_) {
      afterKey_ = false;
      return room(n);
    }
    return separator(n);
  }
  // The fixed texts of nextKey(), nextReal() and nextElement() hold the
  // separator and indentation of a member after the first at DEPTH: a call
  // anywhere else would write a document out of shape, so it stops the run.
  [[gnu::always_inline]] void expectNext(int depth) const {
    if (depth_ != depth || first_ || afterKey_) [[unlikely]]
      misplacedMember(depth);
  }
  [[noreturn]] void misplacedMember(int depth) const;
  // The separator of a value in an array (none for the document itself).
  char* separator(std::size_t n);
  void beforeValue() { done(valueStart(0)); }
  void open(char bracket);
  // The key TEXT (kPaddedKey bytes, the first N of them the key's) and X.
  void keyedReal(const char* text, std::size_t n, float x);
  void close(char bracket);

  std::string out_;
  char* at_ = nullptr;
  char* end_ = nullptr;
  int depth_ = 0;
  bool first_ = true;      // no member yet in the innermost container
  bool afterKey_ = false;  // a key waits for its value
  // first_ of each enclosing container, the innermost in the lowest bit
  // (the document nests fewer than ten deep).
  std::uint64_t enclosing_ = 0;
};

// Appends the text nlohmann::json's dump gives for the finite double X.
void appendJsonDouble(std::string& out, double x);
// Appends X (finite) as appendJsonDouble(floatDecimal(X)) does, without
// the double.
void appendJsonFloat(std::string& out, float x);
// Writes that text at O (room for kJsonRealRoom bytes) and returns its end.
constexpr std::size_t kJsonRealRoom = 64;
char* writeJsonFloat(char* o, float x);

}  // namespace output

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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace output {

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
  // A key from the inputs (any well-formed UTF-8), escaped.
  void textKey(std::string_view name);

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
  // The separator of a value in an array (none for the document itself).
  char* separator(std::size_t n);
  void beforeValue() { done(valueStart(0)); }
  void open(char bracket);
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

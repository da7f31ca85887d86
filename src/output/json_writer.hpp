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
#include <string>
#include <string_view>

namespace output {

class JsonWriter {
 public:
  // Containers: a member's key first (key()), then its value.
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The key of the next member: NAME, which needs no escaping (the
  // document's own names).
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
  void reserve(std::size_t bytes) { out_.reserve(bytes); }

  // The document, ending with a line feed.
  std::string finish() &&;

 private:
  void beforeValue();
  void open(char bracket);
  void close(char bracket);

  void separator();

  std::string out_;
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

}  // namespace output

// Text of the inputs for UTF-8 outputs: well-formed UTF-8 kept, anything else
// read as Latin-1.
#include "output/utf8_text.hpp"

#include <gtest/gtest.h>

using output::utf8Text;

namespace {

TEST(Utf8Text, KeepsUtf8AndReadsTheRestAsLatin1) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"ASCII", "SITE B", "SITE B"},
      {"empty", "", ""},
      {"UTF-8 accents", "\xC3\x89T\xC3\x89", "\xC3\x89T\xC3\x89"},
      {"UTF-8 en dash and a 4-byte character", "a\xE2\x80\x93" "b\xF0\x9F\x98\x80",
       "a\xE2\x80\x93" "b\xF0\x9F\x98\x80"},
      {"Latin-1 accents", "\xC9T\xC9", "\xC3\x89T\xC3\x89"},
      {"Latin-1 degree sign", "35\xB0", "35\xC2\xB0"},
      {"lone continuation byte", "\x80", "\xC2\x80"},
      {"cut sequence at the end", "a\xC3", "a\xC3\x83"},
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"overlong 3-byte form", "\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      // Controls are left to each writer to escape; a NUL does not end the text.
      {"controls kept", std::string("a\0\x1B" "b", 4), std::string("a\0\x1B" "b", 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Text(c.in), c.out) << c.what;
}

}  // namespace

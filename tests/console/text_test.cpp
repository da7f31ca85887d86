/*
 * Checks textlen and significant, which find the 1-based span of a text between its leading and
 * trailing blanks, and shownName, which pads a file name to 30 columns but never cuts it.
 */
#include <gtest/gtest.h>

#include "console/console.hpp"

using namespace console;

TEST(TextLength, SignificantPart) {
  struct Case {
    std::string_view text;
    int first, last;
  };
  const Case cases[] = {
      {"  ab  ", 3, 4}, {"    ", 4, 4}, {"x", 1, 1},     {"", 1, 0},
      {"ab", 1, 2},     {" a", 2, 2},   {"\tab\t", 1, 4},  // only the blank is blank
      {"DATA                ", 1, 4},
  };
  for (const Case& c : cases) {
    std::int32_t first = -1, last = -1;
    textlen(first, last, c.text);
    EXPECT_EQ(first, c.first) << '"' << c.text << '"';
    EXPECT_EQ(last, c.last) << '"' << c.text << '"';
  }
  EXPECT_EQ(significant("  ab  "), "ab");
  EXPECT_EQ(significant(""), "");
  // An all-blank text yields first = last = its length, so one blank remains; the empty text
  // yields 1 and 0, an empty span.
  EXPECT_EQ(significant("   "), " ");
}

TEST(TextLength, NamesShowAtLeastThirtyColumnsAndWhole) {
  EXPECT_EQ(shownName(FileName("?")), "?" + std::string(29, ' '));
  EXPECT_EQ(shownName(FileName("")), std::string(30, ' '));
  const std::string exact(30, 'n');
  EXPECT_EQ(shownName(FileName(exact)), exact);
  const std::string longName = "/a/rather/long/directory/path/to/the/report.txt";
  EXPECT_EQ(shownName(FileName(longName)), longName);
  const std::string full(NAME_LENGTH, 'z');
  EXPECT_EQ(shownName(FileName(full)), full);
}

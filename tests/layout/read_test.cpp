// Formatted and list-directed reads, their outcomes, and the end of a run on
// an outcome the statement does not handle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "capture.hpp"
#include "shared/farray.hpp"

using layout::Outcome;
using layout_test::IN;
using layout_test::input;

namespace {

TEST(FormattedRead, IntegerFields) {
  struct Case {
    const char* record;
    const char* fmt;
    Outcome outcome;
    std::int32_t a, b;
  };
  const Case cases[] = {
      {"  1 2     7", "(T3,I3,T10,I2)", Outcome::Done, 12, 7},  // inner blank ignored
      {"  1 2", "(T3,I3,T10,I2)", Outcome::Done, 12, 0},        // short record: blanks
      {"12,34567", "(I5,I5)", Outcome::Done, 12, 34567},          // comma ends the field
      {"   -7\t  +3", "(I5,I5)", Outcome::Done, -7, 3},
      {"", "(I5,I5)", Outcome::Done, 0, 0},
      {"    -    1", "(I5,I5)", Outcome::Error, 0, -1},  // a sign alone
      {"  1x    1", "(I5,I5)", Outcome::Error, 0, -1},
      {"  1-2    1", "(I5,I5)", Outcome::Error, 0, -1},
      {"99999999999", "(I11)", Outcome::Error, 0, -1},
      {"-2147483648", "(I11,I1)", Outcome::Done, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    std::int32_t a = -1, b = -1;
    input(std::string(c.record) + "\n");
    EXPECT_EQ(layout::tryRead(IN, c.fmt, a, b), c.outcome) << c.record;
    if (c.outcome == Outcome::Done) {
      EXPECT_EQ(a, c.a) << c.record;
      EXPECT_EQ(b, c.b) << c.record;
    }
  }
}

TEST(FormattedRead, CharacterFields) {
  Text<1> one;
  Text<3> three("???");
  input("xyz\nx\n");
  layout::read(IN, "(A3)", one);
  layout::read(IN, "(A1)", three);
  EXPECT_EQ(one.view(), "z");
  EXPECT_EQ(three.view(), "x  ");

  // A without width takes the item's length; an array of one-character items.
  FArray<char, 5> c{};
  Text<2> t;
  input("abcdefgh\n");
  layout::read(IN, "(A,1X,5A1)", t, c);
  EXPECT_EQ(t.view(), "ab");
  EXPECT_EQ(std::string(c.data(), 5), "defgh");
}

TEST(FormattedRead, RecordsOfAStatement) {
  // Each statement starts a new record and drops what is left of its last.
  std::int32_t a = 0, b = 0, k = 0;
  input("1 2 3\n4 5 6\n 7\n 8\n 9\n");
  layout::read(IN, "(I2)", a);
  layout::read(IN, "(I2,/,I2)", b, k);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(k, 7);
  // At the closing parenthesis with items left, the next record is read.
  FArray<std::int32_t, 2> v{};
  layout::read(IN, "(I2)", v);
  EXPECT_EQ(v(1), 8);
  EXPECT_EQ(v(2), 9);
  EXPECT_EQ(layout::tryRead(IN, "(I2)", a), Outcome::EndOfFile);

  // End of file in the middle of a statement.
  input(" 1\n");
  EXPECT_EQ(layout::tryRead(IN, "(I2/I2)", a, b), Outcome::EndOfFile);
  // A position beyond the end of the record stays at its end.
  input("12\n");
  EXPECT_EQ(layout::tryRead(IN, "(T40,I2,T1,I2)", a, b), Outcome::Done);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 12);
}

TEST(InternalRecords, Read) {
  std::int32_t n = -1;
  EXPECT_EQ(layout::readInternal("      123", "(I9)", n), Outcome::Done);
  EXPECT_EQ(n, 123);
  EXPECT_EQ(layout::readInternal("12a", "(I3)", n), Outcome::Error);
  EXPECT_EQ(layout::readInternal("1", "(I1/I1)", n, n), Outcome::EndOfFile);
}

TEST(ListDirectedRead, Values) {
  struct Case {
    const char* text;
    Outcome outcome;
    std::int32_t i1, i2, i3;
  };
  const Case cases[] = {
      {"1,,\n5\n", Outcome::Done, 1, -1, 5},      // null keeps the old value
      {"1 2/\n", Outcome::Done, 1, 2, -1},        // slash ends the statement
      {"\n   \n 7 , 8\t9\n", Outcome::Done, 7, 8, 9},  // blank records skipped
      {",4,5\n", Outcome::Done, -1, 4, 5},        // leading comma: null
      // A record end and a comma make one separator; two commas a null.
      {"1\n,2\n3\n", Outcome::Done, 1, 2, 3},
      {"1 \n\n , 2 3\n", Outcome::Done, 1, 2, 3},
      {"1,\n,3\n", Outcome::Done, 1, -1, 3},
      {"1\n,,3\n", Outcome::Done, 1, -1, 3},
      {"3*6\n", Outcome::Done, 6, 6, 6},
      {"2* 3\n", Outcome::Done, -1, -1, 3},
      {"+1 -2 3\n", Outcome::Done, 1, -2, 3},
      {"1 2\n", Outcome::EndOfFile, 1, 2, -1},
      {"1 x 3\n", Outcome::Error, 1, -1, -1},
      {"1 2.0 3\n", Outcome::Error, 1, -1, -1},
      {"1 - 3\n", Outcome::Error, 1, -1, -1},
  };
  for (const Case& c : cases) {
    std::int32_t a = -1, b = -1, d = -1;
    input(c.text);
    EXPECT_EQ(layout::tryListRead(IN, a, b, d), c.outcome) << c.text;
    EXPECT_EQ(a, c.i1) << c.text;
    EXPECT_EQ(b, c.i2) << c.text;
    EXPECT_EQ(d, c.i3) << c.text;
  }
}

TEST(ListDirectedRead, RealsAndStatements) {
  float x = -1.0f, y = -1.0f, z = -1.0f;
  input("1.5D2 -.5e-1 7\n0.1\n2\n  3  \n");
  layout::listRead(IN, x, y, z);
  EXPECT_EQ(x, 150.0f);
  EXPECT_EQ(y, -0.05f);
  EXPECT_EQ(z, 7.0f);
  // Each statement starts with a new record.
  std::int32_t k = 0;
  layout::listRead(IN, x);
  layout::listRead(IN, k);
  EXPECT_EQ(x, 0.1f);
  EXPECT_EQ(k, 2);
  // Beyond single precision a value has no float to go to: an error, not an infinity.
  for (const char* bad : {"1.2.3", "e5", ".", "1e", "1.0x", "1d+", "1e39", "-3.5E38", "1.e55"}) {
    input(std::string(bad) + "\n");
    EXPECT_EQ(layout::tryListRead(IN, x), Outcome::Error) << bad;
  }
  input("1.00000006 1.00000005\n");
  EXPECT_EQ(layout::tryListRead(IN, x, y), Outcome::Done);
  EXPECT_EQ(x, 0x1.000002p0f);  // nearest float, just above the halfway point
  EXPECT_EQ(y, 1.0f);
  input("3.4E38 1e-50\n");
  EXPECT_EQ(layout::tryListRead(IN, x, y), Outcome::Done);
  EXPECT_EQ(x, 3.4E38f);
  EXPECT_EQ(y, 0.0f);  // underflow reads as zero
}

TEST(Units, OpenCloseAndStatus) {
  const std::string path = testing::TempDir() + "quenor_units_test.txt";
  std::remove(path.c_str());
  EXPECT_FALSE(layout::open(3, path, layout::Status::Old));
  EXPECT_FALSE(layout::isOpen(3));
  {
    std::ofstream f(path);
    f << "old content that must go\n";
  }
  ASSERT_TRUE(layout::open(8, path, layout::Status::Unknown));
  EXPECT_EQ(layout::unitName(8), path);
  layout::write(8, "(1X,'NEW')");
  layout::close(8);
  ASSERT_TRUE(layout::open(3, path, layout::Status::Old));
  Text<4> t;
  layout::read(3, "(A4)", t);
  EXPECT_EQ(t.view(), " NEW");
  layout::closeAll();
  EXPECT_FALSE(layout::isOpen(3));
  std::remove(path.c_str());
}

TEST(UnitsDeath, UnhandledOutcomesEndTheRun) {
  const std::string path = testing::TempDir() + "quenor_endrun_report.txt";
  auto withReport = [&](const char* data, auto statement) {
    input(data);
    layout::open(8, path, layout::Status::Unknown);
    layout::write(8, "('kept')");
    statement();
  };
  std::int32_t a = 0;
  float x = 0.0f;
  EXPECT_EXIT(withReport(" 1\nab\n", [&] {
                layout::read(IN, "(I2)", a);
                layout::read(IN, "(T1,I2)", a);
              }),
              testing::ExitedWithCode(1),
              "input error in data.txt, line 2: expected an integer \\(I2\\) in columns 1-2, "
              "found \"ab\"");
  {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "kept\n");  // what was written stays
  }
  EXPECT_EXIT(withReport(" 1\n", [&] { layout::read(IN, "(I2/I2)", a, a); }),
              testing::ExitedWithCode(1), "end of file in data.txt after line 1: expected");
  EXPECT_EXIT(withReport("1 2\n", [&] { layout::listRead(IN, x, x, x); }),
              testing::ExitedWithCode(1), "end of file in data.txt after line 1: expected a real");
  EXPECT_EXIT(withReport("\n1 q\n", [&] { layout::listRead(IN, x, x); }),
              testing::ExitedWithCode(1),
              "input error in data.txt, line 2: expected a real \\(value 2 of 2\\), found \"q\"");
  EXPECT_EXIT(layout::endRun("stopped"), testing::ExitedWithCode(1), "^stopped\n$");
  std::remove(path.c_str());
}

struct RunEnded {};
[[noreturn]] void throwRunEnded() { throw RunEnded{}; }
void returnFromRunEnd() {}

// An installed run end gets control once the units are closed and the
// message written; one that returns still ends the run.
TEST(UnitsDeath, InstalledRunEndTakesControl) {
  const std::string path = testing::TempDir() + "quenor_runend_report.txt";
  input("1 q\n");
  ASSERT_TRUE(layout::open(8, path, layout::Status::Unknown));
  layout::write(8, "('kept')");
  layout::setRunEnd(throwRunEnded);
  std::int32_t a = 0, b = 0;
  testing::internal::CaptureStderr();
  EXPECT_THROW(layout::listRead(IN, a, b), RunEnded);
  const std::string message = testing::internal::GetCapturedStderr();
  layout::setRunEnd(nullptr);
  EXPECT_EQ(a, 1);
  EXPECT_NE(message.find("input error in data.txt, line 1"), std::string::npos) << message;
  EXPECT_FALSE(layout::isOpen(IN));
  EXPECT_FALSE(layout::isOpen(8));
  {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "kept\n");
  }
  std::remove(path.c_str());
  EXPECT_EXIT(
      {
        layout::setRunEnd(returnFromRunEnd);
        layout::endRun("stopped");
      },
      testing::ExitedWithCode(1), "^stopped\n$");
}

TEST(UnitsDeath, MisuseIsAProgrammingError) {
  std::int32_t a = 0;
  input("1\n");
  EXPECT_DEATH(layout::write(IN, "('x')"), "open for input, not for output");
  EXPECT_DEATH(layout::read(42, "(I2)", a), "unit 42 is not open");
  EXPECT_DEATH(layout::read(IN, "('x',I2)", a), "literal");
}

}  // namespace

// Formatted and list-directed reads, their outcomes, the end of a run on an
// outcome the statement does not handle, and the text of its messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "capture.hpp"
#include "layout/message_text.hpp"
#include "run_end.hpp"
#include "scratch_dir.hpp"
#include "shared/farray.hpp"

using layout::Outcome;
using layout_test::IN;
using layout_test::input;
using namespace std::string_literals;

namespace {

TEST(FormattedRead, IntegerFields) {
  layout::Units io;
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
    input(io, std::string(c.record) + "\n");
    EXPECT_EQ(layout::tryRead(io, IN, c.fmt, a, b), c.outcome) << c.record;
    if (c.outcome == Outcome::Done) {
      EXPECT_EQ(a, c.a) << c.record;
      EXPECT_EQ(b, c.b) << c.record;
    }
  }
}

TEST(FormattedRead, CharacterFields) {
  layout::Units io;
  Text<1> one;
  Text<3> three("???");
  input(io, "xyz\nx\n");
  layout::read(io, IN, "(A3)", one);
  layout::read(io, IN, "(A1)", three);
  EXPECT_EQ(one.view(), "z");
  EXPECT_EQ(three.view(), "x  ");

  // A without width takes the item's length; an array of one-character items.
  FArray<char, 5> c{};
  Text<2> t;
  input(io, "abcdefgh\n");
  layout::read(io, IN, "(A,1X,5A1)", t, c);
  EXPECT_EQ(t.view(), "ab");
  EXPECT_EQ(std::string(c.data(), 5), "defgh");
}

TEST(FormattedRead, RecordsOfAStatement) {
  layout::Units io;
  // Each statement starts a new record and drops what is left of its last.
  std::int32_t a = 0, b = 0, k = 0;
  input(io, "1 2 3\n4 5 6\n 7\n 8\n 9\n");
  layout::read(io, IN, "(I2)", a);
  layout::read(io, IN, "(I2,/,I2)", b, k);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(k, 7);
  // At the closing parenthesis with items left, the next record is read.
  FArray<std::int32_t, 2> v{};
  layout::read(io, IN, "(I2)", v);
  EXPECT_EQ(v(1), 8);
  EXPECT_EQ(v(2), 9);
  EXPECT_EQ(layout::tryRead(io, IN, "(I2)", a), Outcome::EndOfFile);

  // End of file in the middle of a statement.
  input(io, " 1\n");
  EXPECT_EQ(layout::tryRead(io, IN, "(I2/I2)", a, b), Outcome::EndOfFile);
  // A position beyond the end of the record stays at its end.
  input(io, "12\n");
  EXPECT_EQ(layout::tryRead(io, IN, "(T40,I2,T1,I2)", a, b), Outcome::Done);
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
  layout::Units io;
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
    input(io, c.text);
    EXPECT_EQ(layout::tryListRead(io, IN, a, b, d), c.outcome) << c.text;
    EXPECT_EQ(a, c.i1) << c.text;
    EXPECT_EQ(b, c.i2) << c.text;
    EXPECT_EQ(d, c.i3) << c.text;
  }
}

TEST(ListDirectedRead, RealsAndStatements) {
  layout::Units io;
  float x = -1.0f, y = -1.0f, z = -1.0f;
  input(io, "1.5D2 -.5e-1 7\n0.1\n2\n  3  \n");
  layout::listRead(io, IN, x, y, z);
  EXPECT_EQ(x, 150.0f);
  EXPECT_EQ(y, -0.05f);
  EXPECT_EQ(z, 7.0f);
  // Each statement starts with a new record.
  std::int32_t k = 0;
  layout::listRead(io, IN, x);
  layout::listRead(io, IN, k);
  EXPECT_EQ(x, 0.1f);
  EXPECT_EQ(k, 2);
  // Beyond single precision a value has no float to go to: an error, not an infinity.
  for (const char* bad : {"1.2.3", "e5", ".", "1e", "1.0x", "1d+", "1e39", "-3.5E38", "1.e55"}) {
    input(io, std::string(bad) + "\n");
    EXPECT_EQ(layout::tryListRead(io, IN, x), Outcome::Error) << bad;
  }
  input(io, "1.00000006 1.00000005\n");
  EXPECT_EQ(layout::tryListRead(io, IN, x, y), Outcome::Done);
  EXPECT_EQ(x, 0x1.000002p0f);  // nearest float, just above the halfway point
  EXPECT_EQ(y, 1.0f);
  input(io, "3.4E38 1e-50\n");
  EXPECT_EQ(layout::tryListRead(io, IN, x, y), Outcome::Done);
  EXPECT_EQ(x, 3.4E38f);
  EXPECT_EQ(y, 0.0f);  // underflow reads as zero
}

TEST(Units, OpenCloseAndStatus) {
  layout::Units io;
  const testrun::ScratchDir scratch{"quenor-units"};
  const std::string path = scratch.path("units.txt");
  EXPECT_FALSE(io.open(3, path, layout::Status::Old));
  EXPECT_FALSE(io.isOpen(3));
  {
    std::ofstream f(path);
    f << "old content that must go\n";
  }
  ASSERT_TRUE(io.open(8, path, layout::Status::Unknown));
  EXPECT_EQ(io.unitName(8), path);
  layout::write(io, 8, "(1X,'NEW')");
  io.close(8);
  ASSERT_TRUE(io.open(3, path, layout::Status::Old));
  Text<4> t;
  layout::read(io, 3, "(A4)", t);
  EXPECT_EQ(t.view(), " NEW");
  io.closeAll();
  EXPECT_FALSE(io.isOpen(3));
}

// A pipe is read as its bytes come, up to the limit, and given up when its
// writer keeps it open without writing.
TEST(Units, ReadRestOfAPipeIsBoundedInSizeAndTime) {
  const struct {
    std::string written;
    bool closeWriter;
    std::size_t limit;
    bool ok;
    const char* why;
  } cases[] = {
      {"TITLE\n  999\n", true, 1000, true, ""},
      {"", true, 1000, true, ""},
      {"TITLE\n", false, 1000, false, "nothing arrived for 0 s"},
      {std::string(5000, 'x'), true, 4096, false, "more than 4096 bytes"},
  };
  for (const auto& c : cases) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], c.written.data(), c.written.size()), static_cast<ssize_t>(c.written.size()));
    if (c.closeWriter) close(ends[1]);
    layout::Units io;
    io.bind(4, fdopen(ends[0], "r"), "pipe", true, true);
    std::string text, why;
    EXPECT_EQ(io.readRest(4, text, c.limit, &why, 100), c.ok) << c.written.size();
    if (c.ok) {
      EXPECT_EQ(text, c.written);
    }
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    if (!c.closeWriter) close(ends[1]);
  }
}

std::string fileText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A read whose outcome the statement does not handle ends the run: the units
// are closed, what was written stays (kept as NAME.failed, the name never
// written), and the message names the file, the line, what was expected and
// what was found, then where the output was kept.
TEST(RunEnd, UnhandledOutcomesEndTheRun) {
  const testrun::ScratchDir scratch{"quenor-endrun"};
  const std::string path = scratch.path("quenor_endrun_report.txt");
  std::int32_t a = 0;
  float x = 0.0f;
  auto endsWithReport = [&](const char* data, auto statement, const char* message) {
    layout::Units io;
    input(io, data);
    EXPECT_TRUE(io.open(8, path, layout::Status::Unknown));
    layout::write(io, 8, "('kept')");
    const ::testing::AssertionResult ended = testrun::endsRun([&] { statement(io); }, message);
    EXPECT_FALSE(io.isOpen(IN)) << data;
    EXPECT_FALSE(io.isOpen(8)) << data;
    EXPECT_EQ(fileText(path + ".failed"), "kept\n") << data;
    EXPECT_FALSE(std::ifstream(path).good()) << data;
    std::remove((path + ".failed").c_str());
    return ended;
  };
  EXPECT_TRUE(endsWithReport(" 1\nab\n",
                             [&](layout::Units& io) {
                               layout::read(io, IN, "(I2)", a);
                               layout::read(io, IN, "(T1,I2)", a);
                             },
                             "^quenor: input error in data.txt, line 2: expected an integer "
                             "\\(I2\\) in columns 1-2, found \"ab\" \\(what was written is kept in "
                             ".*quenor_endrun_report\\.txt\\.failed\\)$"));
  EXPECT_TRUE(endsWithReport(" 1\n", [&](layout::Units& io) { layout::read(io, IN, "(I2/I2)", a, a); },
                             "end of file in data.txt after line 1: expected"));
  EXPECT_TRUE(endsWithReport("1 2\n", [&](layout::Units& io) { layout::listRead(io, IN, x, x, x); },
                             "end of file in data.txt after line 1: expected a real"));
  EXPECT_TRUE(endsWithReport(
      "\n1 q\n", [&](layout::Units& io) { layout::listRead(io, IN, x, x); },
      "input error in data.txt, line 2: expected a real \\(value 2 of 2\\), found \"q\""));
}

// Values read before the failing one are kept; the run's own end closes the
// units and carries its message unchanged.
TEST(RunEnd, ValuesReadBeforeTheFailureAreKept) {
  layout::Units io;
  input(io, "1 q\n");
  std::int32_t a = 0, b = 0;
  EXPECT_TRUE(testrun::endsRun([&] { layout::listRead(io, IN, a, b); },
                               "input error in data.txt, line 1"));
  EXPECT_EQ(a, 1);

  input(io, "1\n");
  try {
    io.endRun("stopped");
    ADD_FAILURE() << "endRun returned";
  } catch (const layout::RunEnded& end) {
    EXPECT_EQ(end.message, "stopped");
  }
  EXPECT_FALSE(io.isOpen(IN));
}

// A message shows every byte of a name or field and nothing a terminal
// would obey: controls and stray bytes as \xNN, the text after a NUL kept,
// printable UTF-8 as it is.
TEST(MessageText, ControlsAndStrayBytesAreShown) {
  const struct {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"ASCII", "run.dat, line 2", "run.dat, line 2"},
      {"UTF-8 kept", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
      {"no-break space is text", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
      {"NUL, the text after it kept", "3\0x5\0"s, "3\\x00x5\\x00"},
      {"escape sequence", "\x1B[2J\x1B]0;t\x07", "\\x1B[2J\\x1B]0;t\\x07"},
      {"line feed, carriage return, tab, DEL", "a\nb\rc\td\x7F", "a\\x0Ab\\x0Dc\\x09d\\x7F"},
      {"C1 control in UTF-8 (CSI)", "a\xC2\x9B" "2J", "a\\xC2\\x9B2J"},
      {"stray bytes", "\xE9t\xE9\x9B\xFF", "\\xE9t\\xE9\\x9B\\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(layout::messageText(c.in), c.out) << c.what;

  // Any one or two bytes: nothing below 0x20, no DEL, no C1 control left.
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      const std::string out = layout::messageText(std::string{static_cast<char>(a), static_cast<char>(b)});
      for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(out[i]);
        ASSERT_TRUE(c >= 0x20 && c != 0x7F) << a << " " << b;
        if (c == 0xC2 && i + 1 < out.size()) {
          ASSERT_GT(static_cast<unsigned char>(out[i + 1]), 0x9F) << a << " " << b;
        }
      }
    }
  }
}

// Several messages joined by line feeds stay one a line, each line escaped.
TEST(MessageText, SeveralMessagesStayOneALine) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"one", "one"},
      {"", ""},
      {"t.csv, row 2: bad\nt.csv, row 5: bad\nquenor: t.csv: 2 error(s)",
       "t.csv, row 2: bad\nt.csv, row 5: bad\nquenor: t.csv: 2 error(s)"},
      {"a\x1B[31m\nb\0c\n"s, "a\\x1B[31m\nb\\x00c\n"},
      {"crlf\r\nnext", "crlf\\x0D\nnext"},
      {"\n\n", "\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(layout::messageLines(c.in), c.out) << c.in;
}

TEST(UnitsDeath, MisuseIsAProgrammingError) {
  layout::Units io;
  std::int32_t a = 0;
  input(io, "1\n");
  EXPECT_DEATH(layout::write(io, IN, "('x')"), "open for input, not for output");
  EXPECT_DEATH(layout::read(io, 42, "(I2)", a), "unit 42 is not open");
  EXPECT_DEATH(layout::read(io, IN, "('x',I2)", a), "literal");
}

}  // namespace

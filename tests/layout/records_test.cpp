// The walk of a layout against its items: record ends, positions, reversion
// and the stop rule when the items run out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "capture.hpp"
#include "layout/parse.hpp"
#include "layout/walk.hpp"
#include "shared/farray.hpp"

using layout_test::written;

namespace {

// Logs the walk as tokens: literals quoted, T/X/'/' and the data codes met.
class Recorder final : public layout::WalkTarget {
 public:
  void literal(std::string_view t) override { log += "'" + std::string(t) + "' "; }
  void skip(int n) override { log += std::to_string(n) + "X "; }
  void tab(int c) override { log += "T" + std::to_string(c) + " "; }
  void nextRecord() override { log += "/ "; }
  std::string log;
};

std::string walk(std::string_view fmt, int items) {
  Recorder r;
  layout::Walker w(layout::parsed(fmt), r);
  for (int i = 0; i < items; ++i) {
    const layout::Code* c = w.next();
    char name[32];
    layout::codeName(*c, name, sizeof name);
    r.log += std::string(name) + " ";
  }
  r.log += "| ";
  w.finish();
  return r.log;
}

TEST(Walk, StopRuleAndReversion) {
  struct Case {
    const char* fmt;
    int items;
    const char* log;
  };
  const Case cases[] = {
      // After the third number the walk goes on to the next 'I=' and stops at I2.
      {"(/T14,15('I=',I2,6X))", 3, "/ T14 'I=' I2 6X 'I=' I2 6X 'I=' I2 | 6X 'I=' "},
      // Fewer than 15 values: the final '/' is never reached.
      {"(/T6,'E(I)=',T11,15(F9.4,1X)/)", 2, "/ T6 'E(I)=' T11 F9.4 1X F9.4 | 1X "},
      // A repeated data code with repetitions left stops the walk at once.
      {"(1X,4F8.4,'END')", 2, "1X F8.4 F8.4 | "},
      {"(1X,4F8.4,'END')", 4, "1X F8.4 F8.4 F8.4 F8.4 | 'END' "},
      // Reversion to the last outermost group, with its repeat count.
      {"(11X,4(5X,F14.5))", 5,
       "11X 5X F14.5 5X F14.5 5X F14.5 5X F14.5 / 5X F14.5 | 5X "},
      {"('A',2(I1),'B',(I2,'C'))", 5, "'A' I1 I1 'B' I2 'C' / I2 'C' / I2 | 'C' "},
      // No group: reversion to the first code.
      {"(1X,I2)", 2, "1X I2 / 1X I2 | "},
      // Nothing but literals.
      {"(/,5X,10('*'),' FIN',//)", 0, "| / 5X '*' '*' '*' '*' '*' '*' '*' '*' '*' '*' ' FIN' / / "},
  };
  for (const Case& c : cases) EXPECT_EQ(walk(c.fmt, c.items), c.log) << c.fmt;
}

TEST(Walk, NotationDetails) {
  // Case, blanks between codes, commas left out next to '/', nH text,
  // doubled quotes.
  EXPECT_EQ(walk("( 1x ,a , 1X,i2 )", 2), "1X A 1X I2 | ");
  EXPECT_EQ(walk("(T3,'K=',I3/)", 1), "T3 'K=' I3 | / ");
  EXPECT_EQ(walk("(2X,'POUR L''ENSEMBLE',3(1H*))", 0), "| 2X 'POUR L'ENSEMBLE' '*' '*' '*' ");
  EXPECT_EQ(walk("(2(a2,':'),a2)", 3), "A2 ':' A2 ':' A2 | ");
}

TEST(Records, PositionsAndRecordEnds) {
  EXPECT_EQ(written("(T2,'*',T80,'*')"), " *" + std::string(77, ' ') + "*\n");
  EXPECT_EQ(written("(1X,'A')"), " A\n");
  EXPECT_EQ(written("('A',3X)"), "A\n");
  EXPECT_EQ(written("(//,T2,'X')"), "\n\n X\n");
  EXPECT_EQ(written("('X',//)"), "X\n\n\n");
  EXPECT_EQ(written("()"), "\n");
  // T to the left overwrites; the record keeps its length.
  EXPECT_EQ(written("('ABCDEF',T3,'xy')"), "ABxyEF\n");
  EXPECT_EQ(written("(T5,'E',T1,'A')"), "A   E\n");
  EXPECT_EQ(written("(10X,T3,'Z')"), "  Z\n");
}

TEST(Records, QuotedWalksWithItems) {
  const std::int32_t one = 1, two = 2, three = 3;
  EXPECT_EQ(written("(/T14,15('I=',I2,6X))", one, two, three),
            "\n" + std::string(13, ' ') + "I= 1      I= 2      I= 3      I=\n");

  FArray<float, 15> E{};
  for (int i = 1; i <= 15; ++i) E(i) = static_cast<float>(i) * 0.5f;
  const std::string all15 = written("(/T6,'E(I)=',T11,15(F9.4,1X)/)", E);
  std::string row = "     E(I)=";
  for (int i = 1; i <= 15; ++i) {
    char f[16];
    std::snprintf(f, sizeof f, "%9.4f ", static_cast<double>(i) * 0.5);
    row += f;
  }
  row.pop_back();  // the 1X after the last value adds no blank
  EXPECT_EQ(all15, "\n" + row + "\n\n");
  EXPECT_EQ(written("(/T6,'E(I)=',T11,15(F9.4,1X)/)", layout::reals(E.data(), 2)),
            "\n     E(I)=   0.5000    1.0000\n");

  FArray<float, 10> v{};
  for (int i = 1; i <= 10; ++i) v(i) = static_cast<float>(i);
  const std::string r = written("(11X,4(5X,F14.5))", v);
  EXPECT_EQ(r,
            std::string(11, ' ') + "            1.00000            2.00000            3.00000"
                                   "            4.00000\n"
                                   "            5.00000            6.00000            7.00000"
                                   "            8.00000\n"
                                   "            9.00000           10.00000\n");

  FArray<float, 8> e8{};
  const std::string six = written("(1X,6E14.6)", e8);
  const std::string zero = "  0.000000E+00";
  std::string line1 = " ";
  for (int i = 0; i < 6; ++i) line1 += zero;
  EXPECT_EQ(six, line1 + "\n " + zero + zero + "\n");
}

TEST(Records, ListDirectedWrite) {
  layout::Units io;
  layout_test::Captured c(io);
  layout::listWrite(io, layout_test::OUT, "abc");
  layout::listWrite(io, layout_test::OUT, "   SIGMA1 = ", "+");
  layout::listWrite(io, layout_test::OUT);
  EXPECT_EQ(c.text(), " abc\n    SIGMA1 = +\n \n");
}

TEST(Records, InternalWrite) {
  Text<8> t("old text");
  layout::writeInternal(t, "(f4.1)", 2.25f);
  EXPECT_EQ(t.view(), " 2.3    ");
  Text<8> d;
  const std::int32_t h = 9, m = 5, s = 30;
  layout::writeInternal(d, "(2(a2,':'),a2)", "09", "05", "30");
  EXPECT_EQ(d.view(), "09:05:30");
  layout::writeInternal(d, "(i4)", h * 100 + m + s);
  EXPECT_EQ(d.view(), " 935    ");
}

TEST(RecordsDeath, ProgrammingErrorsAbort) {
  EXPECT_DEATH(written("(I3,'x'", 1), "malformed layout");
  EXPECT_DEATH(written("(F8.4)", 1), "integer item given to F8.4");
  EXPECT_DEATH(written("('only text')", 1), "no data code");
  Text<3> t;
  EXPECT_DEATH(layout::writeInternal(t, "(A4)", "abcd"), "overflows");
}

}  // namespace

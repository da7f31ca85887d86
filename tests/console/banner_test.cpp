/*
 * Tests the banner code through fake host queries: hostSystem, hostProcessor and hostClock copy
 * the file-wide HOST, and clockNow copies NOW and nowOk, so each case sets those globals before
 * calling hostname, c8time or c10date. The cases cover queries that fail and leave '?' fields,
 * processor codes, kernel release strings, and text from cpuinfo and cpufreq. They also check the
 * whole banner record by record and its pause for input. The shaped matcher checks this machine's
 * real answers only by their form.
 */
#include <cctype>

#include "console_fixture.hpp"

namespace {

// Answers of the host queries, each of which may fail.
struct Host {
  bool sysOk;
  const char* sysName;
  std::int32_t version;
  bool cpuOk;
  const char* cpu;
  bool clockOk;
  std::int64_t hertz;
};
// A global because the callbacks are plain functions with no captured state; each case assigns it
// before querying.
Host HOST;

// The outputs are written even when the query reports failure, and the failing cases still expect
// '?' fields, so values given on failure must not show.
bool hostSystem(Text<5>& NAME, std::int32_t& VERSION) {
  NAME = HOST.sysName;
  VERSION = HOST.version;
  return HOST.sysOk;
}
bool hostProcessor(Text<8>& NAME) {
  NAME = HOST.cpu;
  return HOST.cpuOk;
}
bool hostClock(std::int64_t& HERTZ) {
  HERTZ = HOST.hertz;
  return HOST.clockOk;
}

ClockReading NOW;
bool nowOk;
bool clockNow(ClockReading& R) {
  R = NOW;
  return nowOk;
}

}  // namespace

using Banner = Console;

TEST_F(Banner, HostDescription) {
  struct Case {
    Host host;
    std::string expected;
  };
  // A version of 0x1048 prints as 1048; 1830000000 Hz shows as 1.8GHz, and 933000000 Hz, below one
  // GHz, as 933MHz.
  const Case cases[] = {
      {{true, "MacOS", 0x1048, true, "i86", true, 2000000000}, "MacOS1048-i86-2.0GHz"},
      {{true, "MacOS", 0x0904, true, "PPC750", true, 933000000}, "MacOS904-PPC750-933MHz"},
      {{true, "MacOS", 0x1048, true, "i86", true, 1000000000}, "MacOS1048-i86-1.0GHz"},
      {{true, "MacOS", 0x1048, true, "i86", true, 1830000000}, "MacOS1048-i86-1.8GHz"},
      {{true, "Linux", 0x0610, true, "x86_64", true, 2995200000}, "Linux610-x86_64-3.0GHz"},
      {{true, "Linux", 0x5150, true, "aarch64", true, 800000000}, "Linux5150-aarch64-800MHz"},
      // A clock past the range of a 32-bit count still reads in GHz.
      {{true, "Linux", 0x0610, true, "x86_64", true, 3600000000}, "Linux610-x86_64-3.6GHz"},
      {{false, "", 0, false, "", false, 0}, "MacOS?-CPU?-?MHz"},
      {{false, "", 0, true, "x86_64", true, 2400000000}, "MacOS?-x86_64-2.4GHz"},
      {{true, "Linux", 0x0610, false, "", false, 0}, "Linux610-CPU?-?MHz"},
  };
  // Installed once before the loop; each pass changes only HOST.
  queries.system = hostSystem;
  queries.processor = hostProcessor;
  queries.clock = hostClock;
  for (const Case& c : cases) {
    HOST = c.host;
    Text<25> host;
    hostname(queries, host);
    EXPECT_EQ(host.trimmed(), c.expected);
  }
}

TEST_F(Banner, ProcessorCodes) {
  const std::pair<std::int32_t, std::string_view> cases[] = {
      {0, "M68000"},     {2, "M68020"},   {4, "M68040"},    {1, "CPU????"},
      {257, "PPC601"},   {262, "PPC603e"}, {266, "PPC604ev"}, {273, "PPC7455"},
      {0x69353836, "i86"}, {274, "CPU????"}, {-1, "CPU????"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(processorName(code), name) << code;
}

TEST_F(Banner, KernelReleaseAndClockSources) {
  // The digits of the dotted release become hex digits, at most four: 4.19.260 gives 0x4192, and
  // 6.1.0-18 stops at the dash, giving 0x0610.
  const std::pair<std::string_view, std::int32_t> releases[] = {
      {"6.1.0-18-amd64", 0x0610}, {"5.15.0", 0x5150},   {"10.4.8", 0x1048},
      {"4.19.260-x", 0x4192},     {"6", 0x6},           {"6.8", 0x68},
  };
  for (const auto& [release, version] : releases) {
    std::int32_t v = -1;
    EXPECT_TRUE(releaseVersion(release, v)) << release;
    EXPECT_EQ(v, version) << release;
  }
  std::int32_t v = 0;
  EXPECT_FALSE(releaseVersion("", v));
  EXPECT_FALSE(releaseVersion("rc1", v));

  // Only the first cpu MHz line counts: 2995.200 MHz gives 2995200000 Hz, and the later 1200.000
  // line is ignored.
  std::int64_t hz = 0;
  EXPECT_TRUE(cpuinfoHertz("processor\t: 0\nmodel name\t: X\ncpu MHz\t\t: 2995.200\n"
                           "cpu MHz\t\t: 1200.000\n",
                           hz));
  EXPECT_EQ(hz, 2995200000);
  EXPECT_FALSE(cpuinfoHertz("processor\t: 0\nBogoMIPS\t: 50.00\n", hz));
  // The cpufreq text is in kHz: 3600000 gives 3600000000 Hz.
  EXPECT_TRUE(cpufreqHertz("3600000\n", hz));
  EXPECT_EQ(hz, 3600000000);
  EXPECT_FALSE(cpufreqHertz("\n", hz));
}

TEST_F(Banner, TimeAndDate) {
  struct Case {
    ClockReading now;
    bool ok;
    std::string time, date;
  };
  // The '?' marks are escaped so that no pair of them starts a trigraph. A failed clock fills
  // every digit position with '?'.
  const Case cases[] = {
      {{2024, 5, 2, 14, 3, 9}, true, "14:03:09", "2024-05-02"},
      {{1999, 12, 31, 23, 59, 59}, true, "23:59:59", "1999-12-31"},
      {{2010, 1, 1, 0, 0, 0}, true, "00:00:00", "2010-01-01"},
      {{0, 0, 0, 0, 0, 0}, false, "?\?:?\?:?\?", "?\?\?\?-?\?-?\?"},
  };
  queries.localTime = clockNow;
  for (const Case& c : cases) {
    NOW = c.now;
    nowOk = c.ok;
    Text<8> time;
    Text<10> date;
    c8time(queries, time);
    c10date(queries, date);
    EXPECT_EQ(time.view(), c.time);
    EXPECT_EQ(date.view(), c.date);
  }
}

TEST_F(Banner, WholeBannerThenPause) {
  // The blank line is for the pause to use up; 'next' must still be readable afterwards, which
  // shows that the pause reads exactly one record.
  console("\nnext\n");
  quenorhead(run, "Quenor     ", " 4.3", "2010-06-21");
  const Records got = transcript();
  // The frame lines: a blank and then 43 '@', or ' @' and then 42 dashes.
  const std::string AT = " " + std::string(43, '@');
  const std::string DASHES = " @" + std::string(42, '-');
  ASSERT_EQ(got.size(), 26u);
  expectRecords({AT, " @", " @       MAIN PROGRAM: Quenor", " @            Version:  4.3",
                 " @               Date: 2010-06-21", " @", DASHES,
                 " @ Running on: 2024-05-02 at: 14:03:09", " @ On system: Linux610-x86_64-3.0GHz",
                 DASHES},
                Records(got.begin(), got.begin() + 10));
  // Authorship and contact: six label-and-name records, seven of 39 characters.
  for (int k = 10; k < 23; ++k) {
    EXPECT_EQ(got[k].substr(0, 2), " @") << got[k];
    // The six label records keep column 15 blank; the seven others are exactly 40 characters long,
    // the leading blank included.
    if (k < 16) EXPECT_EQ(got[k][15], ' ') << got[k];
    else EXPECT_EQ(got[k].size(), 40u) << got[k];
  }
  expectRecords({DASHES, " @         HIT RETURN TO CONTINUE", AT},
                Records(got.begin() + 23, got.end()));
  Text<4> next;
  layout::read(run.io, 5, "(a)", next);
  EXPECT_EQ(next.view(), "next");
}

TEST_F(Banner, ExhaustedInputAtThePauseEndsTheRun) {
  console("");
  EXPECT_TRUE(testrun::endsRun([&] { quenorhead(run, "Quenor     ", " 4.3", "2010-06-21"); },
                               "end of file in .*/stdin after line 0: expected a record"));
}

// True when TEXT has the shape of PATTERN: '9' a digit, '*' any run of
// one or more non-blank characters up to the next pattern character.
bool shaped(std::string_view TEXT, std::string_view PATTERN) {
  // t moves through TEXT as p walks PATTERN, and the final test rejects any text left over. For
  // example, shaped("ab-c", "*-*") stops the first run at '-', matches '-', then takes 'c'.
  std::size_t t = 0;
  for (std::size_t p = 0; p < PATTERN.size(); ++p) {
    if (PATTERN[p] == '*') {
      // A run stops at a blank or at the next pattern character, so '*' cannot swallow the '-'
      // after it; at the end of the pattern the stop is NUL.
      const char stop = p + 1 < PATTERN.size() ? PATTERN[p + 1] : '\0';
      const std::size_t begin = t;
      while (t < TEXT.size() && TEXT[t] != ' ' && TEXT[t] != stop) ++t;
      // An empty run fails: "--x" does not match "*-*".
      if (t == begin) return false;
    } else if (t >= TEXT.size() ||
               (PATTERN[p] == '9' ? !std::isdigit(static_cast<unsigned char>(TEXT[t]))
                                  : TEXT[t] != PATTERN[p])) {
      return false;
    } else {
      ++t;
    }
  }
  return t == TEXT.size();
}

// This machine's own answers, in the shape of the fields.
TEST_F(Banner, NativeHostAndClock) {
  // The values differ from one machine to another, so only their shape is checked.
  const HostQueries native = nativeQueries();
  Text<25> host;
  hostname(native, host);
  EXPECT_TRUE(shaped(host.trimmed(), "*-*-*")) << host.trimmed();
  Text<8> time;
  Text<10> date;
  c8time(native, time);
  c10date(native, date);
  EXPECT_TRUE(shaped(time.view(), "99:99:99")) << time.view();
  EXPECT_TRUE(shaped(date.view(), "9999-99-99")) << date.view();
}

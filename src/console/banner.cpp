// The run banner: program, version, run date and host, authorship block,
// then a pause for Return.
#include "console/console.hpp"
#include "console/platform.hpp"
#include "layout/io.hpp"
#include "context/run_context.hpp"

namespace console {

namespace {

// Fortran-style layout: each item is written after one blank, up to six items per record.
constexpr std::string_view BANNER = "(3(1x,a,1x,a))";

// Six 14-character labels, each with a name, then seven 39-character records.
constexpr std::string_view CREDIT_LABEL[6] = {
    "@     Authors:", "@             ", "@ Modified by:",
    "@             ", "@     Contact:", "@             ",
};
// Paired index by index with CREDIT_LABEL, one label and name per record.
constexpr std::string_view CREDIT_NAME[6] = {
    "the quenor developers",   "fault-slip stress inversion",
    "the quenor maintainers",  "console and report layout",
    "the quenor maintainers",  "through the address below",
};
constexpr std::string_view CONTACT[7] = {
    "@ Address:                             ",
    "@    quenor project                    ",
    "@    structural geology software       ",
    "@    issue tracker of its repository   ",
    "@                                      ",
    "@ Please report any problem, with the  ",
    "@ parameters and data files of the run.",
};

// Checks that each of the first n texts has exactly width characters and begins with '@'. The
// static_assert below turns any mismatch into a compile error.
constexpr bool widths(const std::string_view* texts, int n, std::size_t width) {
  for (int k = 0; k < n; ++k)
    if (texts[k].size() != width || texts[k][0] != '@') return false;
  return true;
}
static_assert(widths(CREDIT_LABEL, 6, 14) && widths(CONTACT, 7, 39));

}  // namespace

void quenorhead(RunContext& run, std::string_view PROGNAME, std::string_view VERSION, std::string_view DATE) {
  Text<25> host;
  Text<8> time;
  Text<10> date;
  // Queries named by the context replace the native ones, which lets tests fix the host and clock.
  const HostQueries QUERIES = run.host != nullptr ? *run.host : nativeQueries();
  hostname(QUERIES, host);
  c8time(QUERIES, time);
  c10date(QUERIES, date);
  const std::string_view program = significant(PROGNAME);

  const int u = run.IOCOM.iuout;
  layout::write(run.io, u, BANNER, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@");
  layout::write(run.io, u, BANNER, "@");
  layout::write(run.io, u, BANNER, "@       MAIN PROGRAM:", program);
  layout::write(run.io, u, BANNER, "@            Version:", VERSION);
  layout::write(run.io, u, BANNER, "@               Date:", DATE);
  layout::write(run.io, u, BANNER, "@");
  layout::write(run.io, u, BANNER, "@------------------------------------------");
  // The date and time come from c10date and c8time, the host from hostname.
  layout::write(run.io, u, BANNER, "@ Running on:", date, "at:", time);
  layout::write(run.io, u, BANNER, "@ On system:", significant(host.view()));
  layout::write(run.io, u, BANNER, "@------------------------------------------");
  for (int k = 0; k < 6; ++k) layout::write(run.io, u, BANNER, CREDIT_LABEL[k], CREDIT_NAME[k]);
  for (int k = 0; k < 7; ++k) layout::write(run.io, u, BANNER, CONTACT[k]);
  layout::write(run.io, u, BANNER, "@------------------------------------------");
  layout::write(run.io, u, BANNER, "@         HIT RETURN TO CONTINUE");
  layout::write(run.io, u, BANNER, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@");

  // The pause: one line is read from iuin and its content is ignored.
  Text<10> answer;
  layout::read(run.io, run.IOCOM.iuin, "(a)", answer);
}

// hh:mm:ss from the digits hhmmss, layout (2(a2,':'),a2).
void c8time(const HostQueries& QUERIES, Text<8>& TIME) {
  char digits[6] = {'?', '?', '?', '?', '?', '?'};
  ClockReading now{};
  if (QUERIES.localTime(now)) {
    const int v[3] = {now.hour, now.minute, now.second};
    for (int k = 0; k < 3; ++k) {
      // /10%10 keeps only the tens digit, so each value always gives two characters: hour 9 gives
      // '0' and '9'.
      digits[2 * k] = static_cast<char>('0' + v[k] / 10 % 10);
      digits[2 * k + 1] = static_cast<char>('0' + v[k] % 10);
    }
  }
  // Three items of two characters each: digits "140509" become "14:05:09".
  layout::writeInternal(TIME, "(2(a2,':'),a2)", layout::characters(digits, 3, 2));
}

// yyyy-mm-dd from the digits yyyymmdd, layout (a4,2('-',a2)).
void c10date(const HostQueries& QUERIES, Text<10>& DATE) {
  char digits[8] = {'?', '?', '?', '?', '?', '?', '?', '?'};
  ClockReading now{};
  if (QUERIES.localTime(now)) {
    // The year is split into its first two and last two digits (1234 gives 12 and 34), so that
    // every value fits the same two-digit loop.
    const int v[4] = {now.year / 100, now.year % 100, now.month, now.day};
    for (int k = 0; k < 4; ++k) {
      digits[2 * k] = static_cast<char>('0' + v[k] / 10 % 10);
      digits[2 * k + 1] = static_cast<char>('0' + v[k] % 10);
    }
  }
  // The first four digits form one a4 item, and the remaining four form two a2 items after the
  // dashes.
  layout::writeInternal(DATE, "(a4,2('-',a2))", layout::characters(digits, 1, 4),
                        layout::characters(digits + 4, 2, 2));
}

}  // namespace console

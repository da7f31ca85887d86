// The file-opening dialogue (opef2) and the console prompt for a value
// (inchardef).
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <string>

#include "console/console.hpp"
#include "console/join.hpp"
#include "layout/io.hpp"
#include "layout/message_text.hpp"
#include "layout/record.hpp"
#include "context/run_context.hpp"

namespace console {

namespace {

constexpr std::string_view DOTS = "..........................................";

// Passes of the dialogue for modes other than 0 and 1 before the run ends.
constexpr int MAX_PASSES = 10;

static_assert(NAME_LENGTH < layout::MAX_RECORD, "a name and its label fit in one console record");

// Highest unit number looked at for files already open.
constexpr int MAX_UNIT = 99;

// stat of a name held in a string view; false when it names nothing.
bool statName(std::string_view NAME, struct stat& ST) {
  char path[PATH_MAX];
  if (NAME.empty() || NAME.size() >= sizeof path) return false;
  NAME.copy(path, NAME.size());
  path[NAME.size()] = '\0';
  return stat(path, &ST) == 0;
}

// The unit on which NAME designates, under whatever spelling, a file that is
// already open (the same device and inode), or -1.
int unitHolding(const RunContext& run, std::string_view NAME) {
  struct stat target{};
  if (!statName(NAME, target)) return -1;
  for (int unit = 0; unit <= MAX_UNIT; ++unit) {
    if (!run.io.isOpen(unit)) continue;
    struct stat st{};
    if (statName(run.io.unitName(unit), st) && st.st_dev == target.st_dev &&
        st.st_ino == target.st_ino)
      return unit;
  }
  return -1;
}

bool isOld(std::string_view FSTATUS) {
  std::string_view s = significant(FSTATUS);
  return s.size() == 3 && (s[0] | 0x20) == 'o' && (s[1] | 0x20) == 'l' && (s[2] | 0x20) == 'd';
}

// The reason of a refusal on standard error, beside the console's box.
void tellWhy(RunContext& run, const std::string& line) {
  const std::string text = layout::messageText(line);
  run.io.writeRecord(layout::ERROR_UNIT, text.data(), static_cast<int>(text.size()));
}

// Opens FNAME (without its trailing blanks) on IUNIT, or gives the reason it
// cannot be. An output file may not be one that is already open: it would
// replace the run's own input.
bool openNamed(RunContext& run, const FileName& FNAME, std::int32_t IUNIT, std::string_view FSTATUS,
               std::string& why) {
  std::string_view name = FNAME.trimmed();
  if (name.empty()) {
    why = "no name was given";
    return false;
  }
  const bool old = isOld(FSTATUS);
  if (!old) {
    const int holder = unitHolding(run, name);
    if (holder >= 0) {
      why = holder == PARAMETERS_UNIT ? "it is the parameters file"
            : holder == DATA_UNIT     ? "it is the data file"
                                      : "it is the file open on unit " + std::to_string(holder);
      return false;
    }
  }
  return run.io.open(IUNIT, name, old ? layout::Status::Old : layout::Status::Unknown, &why);
}

// The file chooser of a text console: the name is asked with the console
// prompt, the current name as default. Keeping the unset name "?" (or a blank
// one) is a refusal, which counts as a failed open.
bool chooseAndOpen(RunContext& run, FileName& FNAME, std::string_view PROMPT, std::int32_t IUNIT,
                   std::string_view FSTATUS, std::string& why) {
  inchardef(run, FNAME, PROMPT, FNAME.view());
  std::string_view chosen = FNAME.trimmed();
  if (chosen.empty() || chosen == "?") {
    why = "no name was given";
    return false;
  }
  return openNamed(run, FNAME, IUNIT, FSTATUS, why);
}

[[noreturn]] void stopRun(RunContext& run, const FileName& FNAME, std::int32_t IUNIT,
                          const std::string& why, const char* after) {
  run.io.endRun("opef2: could not open file " + std::string(FNAME.trimmed()) + " for unit " +
                std::to_string(IUNIT) + after + ": " + why);
}

}  // namespace

// Prompt "Enter <prompt>" (with the default when lwito(2)); one line from
// iuin, read whole; a first character blank, CR or LF keeps the default,
// anything else is the new value taken from column 1 (an answer longer than
// NAME_LENGTH is refused as an unreadable one).
void inchardef(RunContext& run, FileName& CVALUE, std::string_view CPROMPT, std::string_view CDEFAULT) {
  const int u = run.IOCOM.iuout;
  const std::string_view prompt = significant(CPROMPT);
  for (;;) {
    if (run.IOCOM.lwito(2)) layout::write(run.io, u, "(5(1x,a))", DOTS);
    layout::write(run.io, u, "(5(1x,a))", "Enter", prompt);
    if (run.IOCOM.lwito(2)) {
      layout::write(run.io, u, "(5(1x,a))", "or return for default value");
      layout::write(run.io, u, "(5(1x,a))", "Default =", significant(CDEFAULT));
    }
    Text<layout::MAX_RECORD> answer;  // a whole record: nothing of the answer is lost
    layout::Outcome got = layout::tryRead(run.io, run.IOCOM.iuin, "(a)", answer);
    const std::size_t length = answer.trimmed().size();
    if (got == layout::Outcome::Done && length > static_cast<std::size_t>(NAME_LENGTH)) {
      tellWhy(run, "quenor: the answer for the " + std::string(prompt) + " has " +
                       std::to_string(length) + " characters, more than the " +
                       std::to_string(NAME_LENGTH) + " a file name may hold: refused");
      got = layout::Outcome::Error;
    }
    if (got == layout::Outcome::EndOfFile) {
      char message[200];
      std::snprintf(message, sizeof message,
                    "inchardef: end of console input while asking for the %.*s",
                    static_cast<int>(prompt.size()), prompt.data());
      run.io.endRun(message);
    }
    if (got == layout::Outcome::Error) {
      errorhead(run, "inchardef  ");
      layout::write(run.io, run.IOCOM.iuout, "(5(1x,a))", "could not read", prompt);
      layout::write(run.io, run.IOCOM.iuout, "(5(1x,a))", "==> RETRYING");
      errortail00(run);
      continue;
    }
    const char first = answer(1);
    if (first == ' ' || first == '\r' || first == '\n') {
      const std::int32_t code = static_cast<unsigned char>(first);
      layout::write(run.io, u, "(1x,a,1x,i3,1x,a)", "ichar =", code, "=> use default value");
      CVALUE = CDEFAULT;
    } else {
      CVALUE = answer.view();
    }
    layout::write(run.io, u, "(5(1x,a))", "New value =", shownName(CVALUE));
    if (run.IOCOM.lwito(2)) layout::write(run.io, u, "(5(1x,a))", DOTS);
    return;
  }
}

// One pass: frame "OPENING <label> FILE"; the name from the console (mode 0)
// or FNAME as given; open with FSTATUS. On failure mode 1 stops the run after
// an error box, the other modes show a warning box and start again.
void opef2(RunContext& run, FileName& FNAME, std::string_view FLABEL, std::int32_t IUNIT, std::string_view FSTATUS,
           std::int32_t MODE) {
  for (int pass = 1;; ++pass) {
    const std::string_view label = significant(FLABEL);
    submenuhead(run, "opef2      ");
    layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "OPENING", label, "FILE");
    menutail(run);
    Text<40> prompt;
    join(prompt, {label, " file name"});

    bool opened;
    std::string why;
    if (MODE == 0 && run.IOCOM.iuin == 5) {
      layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "Choose", significant(prompt.view()));
      opened = chooseAndOpen(run, FNAME, prompt.view(), IUNIT, FSTATUS, why);
    } else if (MODE == 0) {
      inchardef(run, FNAME, prompt.view(), FNAME.view());
      opened = openNamed(run, FNAME, IUNIT, FSTATUS, why);
    } else {
      opened = openNamed(run, FNAME, IUNIT, FSTATUS, why);
    }
    if (opened) return;

    if (MODE == 1) {
      errorhead(run, "opef2      ");
      layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "COULD NOT OPEN FILE", shownName(FNAME));
      layout::write(run.io, run.IOCOM.iuout, "(1x,a,1x,i4)", "for unit =", IUNIT);
      layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "===> STOPPING EXECUTION");
      errortail00(run);
      stopRun(run, FNAME, IUNIT, why, "");
    }
    tellWhy(run, "quenor: cannot " + std::string(isOld(FSTATUS) ? "open " : "write ") +
                     std::string(FNAME.trimmed()) + ": " + why);
    warninghead(run, "opef2      ");
    layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "COULD NOT OPEN FILE", shownName(FNAME));
    layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "===> RETRYING");
    warningtail00(run);
    if (MODE != 0 && pass >= MAX_PASSES) stopRun(run, FNAME, IUNIT, why, " after 10 attempts");
  }
}

}  // namespace console

// The file-opening dialogue (opef2) and the console prompt for a value
// (inchardef).
#include <sys/stat.h>

#include <climits>
#include <cstdio>

#include "console/console.hpp"
#include "console/join.hpp"
#include "layout/io.hpp"
#include "shared/run_context.hpp"

namespace {

constexpr std::string_view DOTS = "..........................................";

// Passes of the dialogue for modes other than 0 and 1 before the run ends.
constexpr int MAX_PASSES = 10;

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

// True when NAME designates, under whatever spelling, a file that is open on
// some unit: the same device and inode.
bool isOpenOnAUnit(const RunContext& run, std::string_view NAME) {
  struct stat target{};
  if (!statName(NAME, target)) return false;
  for (int unit = 0; unit <= MAX_UNIT; ++unit) {
    if (!run.io.isOpen(unit)) continue;
    struct stat st{};
    if (statName(run.io.unitName(unit), st) && st.st_dev == target.st_dev &&
        st.st_ino == target.st_ino)
      return true;
  }
  return false;
}

bool isDirectory(std::string_view NAME) {
  struct stat st{};
  return statName(NAME, st) && S_ISDIR(st.st_mode);
}

bool isOld(std::string_view FSTATUS) {
  std::string_view s = significant(FSTATUS);
  return s.size() == 3 && (s[0] | 0x20) == 'o' && (s[1] | 0x20) == 'l' && (s[2] | 0x20) == 'd';
}

// Opens FNAME (without its trailing blanks) on IUNIT. A directory is no file
// of text records; an output file may not be one that is already open:
// opening it would empty the run's own input.
bool openNamed(RunContext& run, const FileName& FNAME, std::int32_t IUNIT, std::string_view FSTATUS) {
  std::string_view name = FNAME.trimmed();
  if (name.empty() || isDirectory(name)) return false;
  const bool old = isOld(FSTATUS);
  if (!old && isOpenOnAUnit(run, name)) return false;
  return run.io.open(IUNIT, name, old ? layout::Status::Old : layout::Status::Unknown);
}

// The file chooser of a text console: the name is asked with the console
// prompt, the current name as default. Keeping the unset name "?" (or a blank
// one) is a refusal, which counts as a failed open.
bool chooseAndOpen(RunContext& run, FileName& FNAME, std::string_view PROMPT, std::int32_t IUNIT,
                   std::string_view FSTATUS) {
  inchardef(run, FNAME, PROMPT, FNAME.view());
  std::string_view chosen = FNAME.trimmed();
  if (chosen.empty() || chosen == "?") return false;
  return openNamed(run, FNAME, IUNIT, FSTATUS);
}

[[noreturn]] void stopRun(RunContext& run, const FileName& FNAME, std::int32_t IUNIT, const char* why) {
  char message[NAME_LENGTH + 100];
  std::string_view name = FNAME.trimmed();
  std::snprintf(message, sizeof message, "opef2: could not open file %.*s for unit %d%s",
                static_cast<int>(name.size()), name.data(), static_cast<int>(IUNIT), why);
  run.io.endRun(message);
}

}  // namespace

// Prompt "Enter <prompt>" (with the default when lwito(2)); one line from
// iuin into an answer of NAME_LENGTH characters; a first character blank, CR
// or LF keeps the default, anything else is the new value taken from column 1.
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
    FileName answer;
    const layout::Outcome got = layout::tryRead(run.io, run.IOCOM.iuin, "(a)", answer);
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
    if (MODE == 0 && run.IOCOM.iuin == 5) {
      layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "Choose", significant(prompt.view()));
      opened = chooseAndOpen(run, FNAME, prompt.view(), IUNIT, FSTATUS);
    } else if (MODE == 0) {
      inchardef(run, FNAME, prompt.view(), FNAME.view());
      opened = openNamed(run, FNAME, IUNIT, FSTATUS);
    } else {
      opened = openNamed(run, FNAME, IUNIT, FSTATUS);
    }
    if (opened) return;

    if (MODE == 1) {
      errorhead(run, "opef2      ");
      layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "COULD NOT OPEN FILE", shownName(FNAME));
      layout::write(run.io, run.IOCOM.iuout, "(1x,a,1x,i4)", "for unit =", IUNIT);
      layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "===> STOPPING EXECUTION");
      errortail00(run);
      stopRun(run, FNAME, IUNIT, "");
    }
    warninghead(run, "opef2      ");
    layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "COULD NOT OPEN FILE", shownName(FNAME));
    layout::write(run.io, run.IOCOM.iuout, "(3(1x,a))", "===> RETRYING");
    warningtail00(run);
    if (MODE != 0 && pass >= MAX_PASSES) stopRun(run, FNAME, IUNIT, " after 10 attempts");
  }
}

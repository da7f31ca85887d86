// Frames, error boxes and warning boxes around a routine's console lines.
#include "console/console.hpp"
#include "console/join.hpp"
#include "layout/io.hpp"
#include "context/run_context.hpp"

namespace console {

namespace {

constexpr std::string_view AT43 = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";
constexpr std::string_view STAR43 = "*******************************************";
constexpr std::string_view SLASH43 = "///////////////////////////////////////////";

// "       subroutine " followed by the name, cut or padded to 35 characters.
Text<35> subroutineLine(std::string_view NAME) {
  Text<35> t;
  join(t, {"       subroutine ", NAME});
  return t;
}

// The pause of a box tail: prompt, then one line from iuerrin. A failed read
// asks again; an exhausted console input ends the pause.
void pause(RunContext& run) {
  if (!run.IOCOM.lpause) return;
  for (;;) {
    layout::write(run.io, run.IOCOM.iuerrout, "(5(x,a))",
                  run.IOCOM.lcmd ? "===> HIT RETURN TO RESUME COMMANDS" : "===> HIT RETURN TO CONTINUE");
    Text<1> answer;
    if (layout::tryRead(run.io, run.IOCOM.iuerrin, "(a)", answer) != layout::Outcome::Error) return;
  }
}

}  // namespace

// " " + 43 "@" / " @ subroutine " + name / " @" + 42 "="
void submenuhead(RunContext& run, std::string_view NAME) {
  layout::write(run.io, run.IOCOM.iuout, "(5(x,a))", AT43);
  layout::write(run.io, run.IOCOM.iuout, "(5(x,a))", "@ subroutine", NAME);
  layout::write(run.io, run.IOCOM.iuout, "(5(x,a))", "@==========================================");
}

void menutail(RunContext& run) { layout::write(run.io, run.IOCOM.iuout, "(5(x,a))", AT43); }

// Nine records: two borders, blank line, subroutine line, blank line,
// "ERROR", blank line, two borders; inside lines are 44 characters.
void errorhead(RunContext& run, std::string_view NAME) {
  const int u = run.IOCOM.iuerrout;
  layout::write(run.io, u, "(x,'***',37('*'),'***')");
  layout::write(run.io, u, "(x,'***',37('*'),'***')");
  layout::write(run.io, u, "(x,'***',x,a35,x,'***')", " ");
  layout::write(run.io, u, "(x,'***',x,a35,x,'***')", subroutineLine(NAME));
  layout::write(run.io, u, "(x,'***',x,a35,x,'***')", " ");
  layout::write(run.io, u, "(x,'***',x,a35,x,'***')", "               ERROR               ");
  layout::write(run.io, u, "(x,'***',x,a35,x,'***')", " ");
  layout::write(run.io, u, "(x,'***',37('*'),'***')");
  layout::write(run.io, u, "(x,'***',37('*'),'***')");
}

void errortail00(RunContext& run) {
  pause(run);
  layout::write(run.io, run.IOCOM.iuerrout, "(5(x,a))", STAR43);
}

// Four records: border, subroutine line, "WARNING", border.
void warninghead(RunContext& run, std::string_view NAME) {
  const int u = run.IOCOM.iuerrout;
  layout::write(run.io, u, "(x,'///',37('/'),'///')");
  layout::write(run.io, u, "(x,'///',x,a35,x,'///')", subroutineLine(NAME));
  layout::write(run.io, u, "(x,'///',x,a35,x,'///')", "              WARNING              ");
  layout::write(run.io, u, "(x,'///',37('/'),'///')");
}

void warningtail00(RunContext& run) {
  pause(run);
  layout::write(run.io, run.IOCOM.iuerrout, "(5(x,a))", SLASH43);
}

}  // namespace console

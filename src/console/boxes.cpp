// Frames, error boxes and warning boxes around a routine's console lines.
#include "console/console.hpp"
#include "console/join.hpp"
#include "report/layout/io.hpp"
#include "shared/blocks.hpp"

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
void pause() {
  if (!IOCOM.lpause) return;
  for (;;) {
    layout::write(IOCOM.iuerrout, "(5(x,a))",
                  IOCOM.lcmd ? "===> HIT RETURN TO RESUME COMMANDS" : "===> HIT RETURN TO CONTINUE");
    Text<1> answer;
    if (layout::tryRead(IOCOM.iuerrin, "(a)", answer) != layout::Outcome::Error) return;
  }
}

}  // namespace

// " " + 43 "@" / " @ subroutine " + name / " @" + 42 "="
void submenuhead(std::string_view NAME) {
  layout::write(IOCOM.iuout, "(5(x,a))", AT43);
  layout::write(IOCOM.iuout, "(5(x,a))", "@ subroutine", NAME);
  layout::write(IOCOM.iuout, "(5(x,a))", "@==========================================");
}

void menutail() { layout::write(IOCOM.iuout, "(5(x,a))", AT43); }

// Nine records: two borders, blank line, subroutine line, blank line,
// "ERROR", blank line, two borders; inside lines are 44 characters.
void errorhead(std::string_view NAME) {
  const int u = IOCOM.iuerrout;
  layout::write(u, "(x,'***',37('*'),'***')");
  layout::write(u, "(x,'***',37('*'),'***')");
  layout::write(u, "(x,'***',x,a35,x,'***')", " ");
  layout::write(u, "(x,'***',x,a35,x,'***')", subroutineLine(NAME));
  layout::write(u, "(x,'***',x,a35,x,'***')", " ");
  layout::write(u, "(x,'***',x,a35,x,'***')", "               ERROR               ");
  layout::write(u, "(x,'***',x,a35,x,'***')", " ");
  layout::write(u, "(x,'***',37('*'),'***')");
  layout::write(u, "(x,'***',37('*'),'***')");
}

void errortail00() {
  pause();
  layout::write(IOCOM.iuerrout, "(5(x,a))", STAR43);
}

// Four records: border, subroutine line, "WARNING", border.
void warninghead(std::string_view NAME) {
  const int u = IOCOM.iuerrout;
  layout::write(u, "(x,'///',37('/'),'///')");
  layout::write(u, "(x,'///',x,a35,x,'///')", subroutineLine(NAME));
  layout::write(u, "(x,'///',x,a35,x,'///')", "              WARNING              ");
  layout::write(u, "(x,'///',37('/'),'///')");
}

void warningtail00() {
  pause();
  layout::write(IOCOM.iuerrout, "(5(x,a))", SLASH43);
}

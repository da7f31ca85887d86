// initsio: the console units and switches, and their listing.
#include "console/console.hpp"
#include "layout/io.hpp"
#include "context/run_context.hpp"

namespace console {

// iuin = 5, iuout = 6, iuerrin = 5, iuerrout = 6, lplot = lcmd = F,
// lwito = (T, T, F), lpause = T; then the listing, command file before plot file.
void initsio(RunContext& run) {
  run.IOCOM.iuin = 5;
  run.IOCOM.iuout = 6;
  run.IOCOM.iuerrin = 5;
  run.IOCOM.iuerrout = 6;
  run.IOCOM.lplot = false;
  run.IOCOM.lcmd = false;
  run.IOCOM.lwito(1) = true;
  run.IOCOM.lwito(2) = true;
  run.IOCOM.lwito(3) = false;
  run.IOCOM.lpause = true;

  submenuhead(run, "initsio    ");
  const int u = run.IOCOM.iuout;
  layout::write(run.io, u, "(1x,a)", "INITIALIZING INPUT/OUTPUT");
  layout::write(run.io, u, "(1x,a,1x,i2)", "standard  input unit        =", run.IOCOM.iuin);
  layout::write(run.io, u, "(1x,a,1x,i2)", "standard output unit        =", run.IOCOM.iuout);
  layout::write(run.io, u, "(1x,a,1x,i2)", "error     input unit        =", run.IOCOM.iuerrin);
  layout::write(run.io, u, "(1x,a,1x,i2)", "error    output unit        =", run.IOCOM.iuerrout);
  layout::write(run.io, u, "(1x,a,1x,l2)", "minimum output enabled      :", run.IOCOM.lwito(1));
  layout::write(run.io, u, "(1x,a,1x,l2)", "more    output enabled      :", run.IOCOM.lwito(2));
  layout::write(run.io, u, "(1x,a,1x,l2)", "maximum output enabled      :", run.IOCOM.lwito(3));
  layout::write(run.io, u, "(1x,a,1x,l2)", "command file open status    :", run.IOCOM.lcmd);
  layout::write(run.io, u, "(1x,a,1x,l2)", "plot    file open status    :", run.IOCOM.lplot);
  layout::write(run.io, u, "(1x,a,1x,l2)", "pause after warning or error:", run.IOCOM.lpause);
  menutail(run);
}

}  // namespace console

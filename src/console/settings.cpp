// initsio: the console units and switches, and their listing.
#include "console/console.hpp"
#include "report/layout/io.hpp"
#include "shared/blocks.hpp"

// iuin = 5, iuout = 6, iuerrin = 5, iuerrout = 6, lplot = lcmd = F,
// lwito = (T, T, F), lpause = T; then the listing, command file before plot file.
void initsio() {
  IOCOM.iuin = 5;
  IOCOM.iuout = 6;
  IOCOM.iuerrin = 5;
  IOCOM.iuerrout = 6;
  IOCOM.lplot = false;
  IOCOM.lcmd = false;
  IOCOM.lwito(1) = true;
  IOCOM.lwito(2) = true;
  IOCOM.lwito(3) = false;
  IOCOM.lpause = true;

  submenuhead("initsio    ");
  const int u = IOCOM.iuout;
  layout::write(u, "(1x,a)", "INITIALIZING INPUT/OUTPUT");
  layout::write(u, "(1x,a,1x,i2)", "standard  input unit        =", IOCOM.iuin);
  layout::write(u, "(1x,a,1x,i2)", "standard output unit        =", IOCOM.iuout);
  layout::write(u, "(1x,a,1x,i2)", "error     input unit        =", IOCOM.iuerrin);
  layout::write(u, "(1x,a,1x,i2)", "error    output unit        =", IOCOM.iuerrout);
  layout::write(u, "(1x,a,1x,l2)", "minimum output enabled      :", IOCOM.lwito(1));
  layout::write(u, "(1x,a,1x,l2)", "more    output enabled      :", IOCOM.lwito(2));
  layout::write(u, "(1x,a,1x,l2)", "maximum output enabled      :", IOCOM.lwito(3));
  layout::write(u, "(1x,a,1x,l2)", "command file open status    :", IOCOM.lcmd);
  layout::write(u, "(1x,a,1x,l2)", "plot    file open status    :", IOCOM.lplot);
  layout::write(u, "(1x,a,1x,l2)", "pause after warning or error:", IOCOM.lpause);
  menutail();
}

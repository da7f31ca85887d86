// quenor: the reduced stress tensor that best explains a set of fault-slip data.
// Without arguments, the console dialogue; with arguments, the command line.
#include <csignal>

#include "cli/commands.hpp"
#include "run/driver.hpp"
#include "shared/run_context.hpp"

int main(int argc, char** argv) {
  if (argc > 1) return runCommandLine(argc, argv);
  RunContext run;
  return runDialogue(run);
}

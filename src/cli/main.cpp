// quenor: the reduced stress tensor that best explains a set of fault-slip data.
// Without arguments, the console dialogue; with arguments, the command line.
#include "cli/commands.hpp"
#include "layout/pending_files.hpp"
#include "run/driver.hpp"
#include "context/run_context.hpp"

int main(int argc, char** argv) {
  // A closed console is a failed write, not the end of the process; an
  // interrupt keeps what the reports hold so far.
  layout::installSignalHandlers();
  if (argc > 1) return runCommandLine(argc, argv);
  RunContext run;
  return runDialogue(run);
}

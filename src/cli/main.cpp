// quenor: the reduced stress tensor that best explains a set of fault-slip data.
// Without arguments, the console dialogue; with arguments, the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "cli/commands.hpp"
#include "layout/pending_files.hpp"
#include "run/driver.hpp"
#include "context/run_context.hpp"

using namespace cli;
using namespace run;

namespace {

// Standard input, output and error that the caller closed are opened on
// /dev/null before anything else: otherwise the first file opened would take
// descriptor 1, and what is meant for standard output would go into that
// file. Returns whether standard output was closed.
bool reopenClosedStandardStreams() {
  bool outputClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    outputClosed = outputClosed || fd == 1;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return outputClosed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool outputClosed = reopenClosedStandardStreams();
  // A closed console is a failed write, not the end of the process; an
  // interrupt keeps what the reports hold so far.
  layout::installSignalHandlers();
  // Memory that runs out ends the process with a message, not an abort:
  // the files being written are kept as NAME.failed as they unwind.
  try {
    if (argc > 1) return runCommandLine(argc, argv, outputClosed);
    RunContext run;
    return runDialogue(run);
  } catch (const std::bad_alloc&) {
    std::fputs("quenor: out of memory\n", stderr);
    return 1;
  }
}

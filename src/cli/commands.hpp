#pragma once

namespace cli {
// The command line: `quenor run`, `quenor batch`, --help, --version. Returns
// the exit status: 0, 1 for an input error, 2 for a usage error.
// OUTPUTCLOSED: the caller closed standard output (it now reads /dev/null),
// so that nothing may be written there.
int runCommandLine(int argc, char** argv, bool outputClosed = false);

}  // namespace cli

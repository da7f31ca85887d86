#pragma once
// The command line: `quenor run`, `quenor batch`, --help, --version. Returns
// the exit status: 0, 1 for an input error, 2 for a usage error.
int runCommandLine(int argc, char** argv);

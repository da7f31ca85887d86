#pragma once
// The temporary files of the process that an interrupt must not lose.
//
// This is the one process-wide mutable state of quenor, and it exists only
// for the signal handler: a handler cannot reach the runs' own units, so
// every temporary file written in place of a report (layout::AtomicFile)
// enlists here while it is open. When SIGINT or SIGTERM ends the process,
// the handler moves each enlisted file to its REPORT.failed name, says so on
// standard error and exits with 128 + the signal (130, 143).
//
// The registry is a fixed array of lock-free atomic pointers: enlisting and
// withdrawing are safe from any thread, and the handler only loads pointers
// and calls rename(2), write(2) and _exit(2), all async-signal-safe.
#include <string>

namespace layout {

// A temporary file and the name it takes when an interrupt ends the process.
struct PendingFile {
  std::string temp;
  std::string failed;
};

// Enlists FILE (which must stay alive until withdrawn) and returns its slot,
// or -1 when every slot is taken: that file is then left under its temporary
// name by an interrupt.
int enlistPending(const PendingFile* file);
// Withdraws the file of SLOT (-1: nothing). Returns false when an interrupt
// is ending the process and may be using the file: the caller must then
// leave it alive (the process is about to exit).
bool withdrawPending(int slot);

// For the whole process: SIGPIPE ignored (a closed console is a failed
// write, reported as such), SIGINT and SIGTERM end the process as above.
void installSignalHandlers();

}  // namespace layout

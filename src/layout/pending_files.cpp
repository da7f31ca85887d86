// The registry of temporary files and the interrupt handler that keeps them.
//
// Withdraw against the handler (both use sequentially consistent order):
//   handler:   ending = true;        then load slot
//   withdraw:  exchange slot, null;  then load ending
// When the handler loaded the pointer before it was taken away, its store of
// ending comes first in the single order, so withdraw sees it and the file
// is not freed under the handler.
#include "layout/pending_files.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace layout {

namespace {

// Enough for one report and one result file per thread of the largest batch.
constexpr int SLOTS = 2048;

std::atomic<const PendingFile*> slots[SLOTS];
std::atomic<bool> ending{false};

static_assert(std::atomic<const PendingFile*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

void say(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

extern "C" void onInterrupt(int sig) {
  ending.store(true);
  const char* name = sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM";
  bool kept = false;
  for (auto& slot : slots) {
    const PendingFile* f = slot.load();
    if (f == nullptr) continue;
    if (::rename(f->temp.c_str(), f->failed.c_str()) != 0) continue;  // already moved into place
    say("quenor: interrupted by ");
    say(name);
    say(": what was written is kept in ");
    say(f->failed.c_str());
    say("\n");
    kept = true;
  }
  if (!kept) {
    say("quenor: interrupted by ");
    say(name);
    say("\n");
  }
  _exit(128 + sig);
}

}  // namespace

int enlistPending(const PendingFile* file) {
  for (int i = 0; i < SLOTS; ++i) {
    const PendingFile* empty = nullptr;
    if (slots[i].compare_exchange_strong(empty, file)) return i;
  }
  return -1;
}

bool withdrawPending(int slot) {
  if (slot < 0) return true;
  slots[slot].exchange(nullptr);
  return !ending.load();
}

void installSignalHandlers() {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction end{};
  end.sa_handler = onInterrupt;
  sigemptyset(&end.sa_mask);
  // The terminal closing (SIGHUP) ends a run as an interrupt does.
  sigaddset(&end.sa_mask, SIGINT);
  sigaddset(&end.sa_mask, SIGTERM);
  sigaddset(&end.sa_mask, SIGHUP);
  sigaction(SIGINT, &end, nullptr);
  sigaction(SIGTERM, &end, nullptr);
  sigaction(SIGHUP, &end, nullptr);
}

}  // namespace layout

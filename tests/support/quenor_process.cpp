/*
 * Runs the quenor binary as a child process in a fresh temporary directory and gathers what it
 * left behind. prepared writes the setup's files, access modes and named pipes; start writes the
 * answers and forks a child that redirects its standard streams, sets resource limits and execs
 * the program; finish polls the child until it ends or its deadline passes; collect reads back
 * reports, inputs and every other regular file. runQuenor does one run, and runTogether starts
 * several children in one directory before waiting on any. The directory is removed afterwards.
 */
#include "quenor_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testrun {

namespace fs = std::filesystem;

namespace {

// Reads the whole file byte for byte into a string.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Parent folders are made first so names such as "sub/a.dat" work, and a failed open or write
// throws instead of leaving a test to run on missing input.
void writeFile(const fs::path& p, const std::string& content) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << content;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

// mkdtemp fills the XXXXXX in place with a unique suffix and creates the directory, so the pattern
// itself is the new path.
fs::path freshDirectory() {
  std::string pattern = (fs::temp_directory_path() / "quenor-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

}  // namespace

namespace {

struct Child {
  pid_t pid = -1;
  // The tag is "" for a single run and "-0", "-1", … in runTogether, so concurrent runs in one
  // directory keep their streams apart.
  std::string tag;  // suffix of .answers, .console and .errors
};

// Starts the program in DIR with the setup's answers and console.
Child start(const fs::path& dir, const RunSetup& setup, const std::string& tag) {
  writeFile(dir / (".answers" + tag), setup.answers);
  // Everything the child needs is prepared before the fork.
  const std::string dirText = dir.string();
  const std::string answers = ".answers" + tag, console = ".console" + tag, errors = ".errors" + tag;
  const std::string program = QUENOR_BINARY;
  // execv wants a null-terminated array of non-const pointers; the strings it points into stay
  // alive in the child's copy of memory until exec.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : setup.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (setup.consoleTo == RunSetup::Console::ClosedPipe) {
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    // The reader is gone before the run starts: its first write fails.
    close(pipeEnds[0]);
    pipeEnds[0] = -1;
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // In the child a failed chdir or redirection exits with 126 and a failed exec with 127, so
  // run.status shows a harness failure instead of a program result.
  if (pid == 0) {
    if (chdir(dirText.c_str()) != 0) _exit(126);
    const int in = open(answers.c_str(), O_RDONLY);
    int out = -1;
    switch (setup.consoleTo) {
      case RunSetup::Console::File:
        out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case RunSetup::Console::Closed:
      case RunSetup::Console::Full:
        // Closed still opens /dev/full so the check below passes; descriptor 1 is closed only
        // after the dup2 calls.
        out = open("/dev/full", O_WRONLY);
        break;
      case RunSetup::Console::ClosedPipe:
        out = pipeEnds[1];
        break;
    }
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (setup.consoleTo == RunSetup::Console::Closed) close(1);
    if (setup.fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limits are equal, so the program cannot raise them again; the same holds for
      // the two limits below.
      const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit),
                         static_cast<rlim_t>(setup.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (setup.openFileLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(setup.openFileLimit), static_cast<rlim_t>(setup.openFileLimit)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (setup.addressSpaceLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(setup.addressSpaceLimit),
                         static_cast<rlim_t>(setup.addressSpaceLimit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent drops its copy of the write end, so the child holds the only one; for other console
  // modes this end is -1.
  if (pipeEnds[1] >= 0) {
    close(pipeEnds[1]);
  }
  return Child{pid, tag};
}

// Waits for the child until the deadline (signalling it once ready).
void finish(const fs::path& dir, const RunSetup& setup, const Child& child, RunResult& run) {
  int raw = 0;
  bool signalled = false;
  // The deadline counts from this call, so in runTogether a later child's deadline starts only
  // once the earlier ones have been waited for.
  const auto until = std::chrono::steady_clock::now() + setup.deadline;
  for (;;) {
    const pid_t done = waitpid(child.pid, &raw, WNOHANG);
    if (done == child.pid) break;
    // The signal goes at most once: at the first poll where ready holds, or at the first poll if
    // no ready test was given.
    if (setup.signal != 0 && !signalled && (!setup.ready || setup.ready(dir))) {
      kill(child.pid, setup.signal);
      signalled = true;
    }
    if (std::chrono::steady_clock::now() > until) {
      // The blocking wait reaps the killed child; timedOut keeps this harness SIGKILL from being
      // reported as the program's own signal.
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &raw, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // status stays -1 when a signal ended the child.
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw) && !run.timedOut) run.signal = WTERMSIG(raw);
  run.console = slurp(dir / (".console" + child.tag));
  run.errors = slurp(dir / (".errors" + child.tag));
}

// rfind at position 0 is a prefix test, so tagged names such as ".console-1" are excluded too.
bool harnessFile(const std::string& name) {
  for (const char* prefix : {".answers", ".console", ".errors"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

// The directory as the runs left it.
void collect(const fs::path& dir, const RunSetup& setup, RunResult& run) {
  run.hasReport = fs::exists(dir / "report.txt");
  if (run.hasReport) run.report = slurp(dir / "report.txt");
  run.hasFailedReport = fs::exists(dir / "report.txt.failed");
  if (run.hasFailedReport) run.failedReport = slurp(dir / "report.txt.failed");
  for (const auto& entry : setup.files) {
    if (!fs::exists(dir / entry.first)) continue;  // the run removed it
    // Owner bits are added so a file the setup made unreadable through modes can still be read
    // back.
    fs::permissions(dir / entry.first, fs::perms::owner_all, fs::perm_options::add);
    run.files[entry.first] = slurp(dir / entry.first);
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (entry.is_regular_file() && !harnessFile(name)) run.outputs[name] = slurp(entry.path());
  }
}

fs::path prepared(const RunSetup& setup) {
  const fs::path dir = freshDirectory();
  for (const auto& [name, content] : setup.files) writeFile(dir / name, content);
  // Modes are applied after every file exists; fs::perms(mode) replaces the file's bits, so 0400
  // leaves it read-only.
  for (const auto& [name, mode] : setup.modes) fs::permissions(dir / name, fs::perms(mode));
  for (const std::string& name : setup.fifos) {
    if (mkfifo((dir / name).c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  }
  return dir;
}

}  // namespace

RunResult runQuenor(const RunSetup& setup) {
  const fs::path dir = prepared(setup);
  RunResult run;
  finish(dir, setup, start(dir, setup, ""), run);
  collect(dir, setup, run);
  fs::remove_all(dir);
  return run;
}

std::vector<RunResult> runTogether(const std::vector<RunSetup>& setups) {
  if (setups.empty()) return {};
  // Only the first setup's files, modes and pipes are made; the other setups contribute just
  // answers, arguments, console and limits.
  const fs::path dir = prepared(setups.front());
  std::vector<Child> children;
  for (std::size_t k = 0; k < setups.size(); ++k)
    children.push_back(start(dir, setups[k], "-" + std::to_string(k)));
  std::vector<RunResult> runs(setups.size());
  for (std::size_t k = 0; k < setups.size(); ++k) finish(dir, setups[k], children[k], runs[k]);
  // Collected after every child has ended, so all results see the same final directory.
  for (RunResult& run : runs) collect(dir, setups.front(), run);
  fs::remove_all(dir);
  return runs;
}

}  // namespace testrun

#include "quenor_process.hpp"

#include <fcntl.h>
#include <signal.h>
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

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& content) {
  std::ofstream f(p, std::ios::binary);
  f << content;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

fs::path freshDirectory() {
  std::string pattern = (fs::temp_directory_path() / "quenor-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

}  // namespace

RunResult runQuenor(const RunSetup& setup) {
  const fs::path dir = freshDirectory();
  for (const auto& [name, content] : setup.files) writeFile(dir / name, content);
  writeFile(dir / ".answers", setup.answers);
  for (const auto& [name, mode] : setup.modes) fs::permissions(dir / name, fs::perms(mode));

  // Everything the child needs is prepared before the fork.
  const std::string dirText = dir.string();
  const std::string program = QUENOR_BINARY;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : setup.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(dirText.c_str()) != 0) _exit(126);
    const int in = open(".answers", O_RDONLY);
    const int out = open(".console", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(".errors", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  RunResult run;
  int raw = 0;
  const auto until = std::chrono::steady_clock::now() + setup.deadline;
  for (;;) {
    const pid_t done = waitpid(pid, &raw, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw) && !run.timedOut) run.signal = WTERMSIG(raw);

  run.console = slurp(dir / ".console");
  run.errors = slurp(dir / ".errors");
  run.hasReport = fs::exists(dir / "report.txt");
  if (run.hasReport) run.report = slurp(dir / "report.txt");
  for (const auto& entry : setup.files) {
    fs::permissions(dir / entry.first, fs::perms::owner_all, fs::perm_options::add);
    run.files[entry.first] = slurp(dir / entry.first);
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (entry.is_regular_file() && name != ".answers" && name != ".console" && name != ".errors")
      run.outputs[name] = slurp(entry.path());
  }
  fs::remove_all(dir);
  return run;
}

}  // namespace testrun

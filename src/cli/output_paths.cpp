#include "cli/output_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace cli {

namespace {

namespace fs = std::filesystem;

// The same file: one device and inode when both exist, else the same
// absolute name once the links of its existing part are followed.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  const bool ea = stat(a.c_str(), &sa) == 0, eb = stat(b.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  std::error_code e1, e2;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, e1), e1);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, e2), e2);
  return !e1 && !e2 && ca == cb;
}

// Standard output, or the null device: written by any number of outputs
// without one taking another's bytes.
bool sharedSink(const std::string& p) { return p == "-" || p == "/dev/null"; }

std::string quoted(const NamedPath& p) { return p.role + " " + p.path; }

// Why the folder of PATH cannot take a new file, or "".
std::string folderProblem(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  struct stat st{};
  if (stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "Not a directory";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

}  // namespace

PathProblem checkOutputPaths(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs) {
  PathProblem problem;
  auto usage = [&](const std::string& text) {
    problem.status = 2;
    problem.message = "quenor: " + text + " (see quenor --help)";
    return problem;
  };
  const NamedPath* toStandardOutput = nullptr;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedPath& o = outputs[i];
    if (o.path.empty()) return usage(o.role + " needs a file name, not an empty one");
    if (o.path == "-") {
      if (toStandardOutput != nullptr) {
        return usage(toStandardOutput->role + " and " + o.role + " cannot both go to standard output");
      }
      toStandardOutput = &o;
      continue;
    }
    for (const NamedPath& in : inputs) {
      if (!in.path.empty() && sameFile(o.path, in.path)) {
        return usage(quoted(o) + " would overwrite " + quoted(in) + ": choose another name");
      }
    }
    if (sharedSink(o.path)) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (!sharedSink(outputs[j].path) && sameFile(o.path, outputs[j].path)) {
        return usage(quoted(outputs[j]) + " and " + quoted(o) + " are the same file: choose another name");
      }
    }
  }
  for (const NamedPath& o : outputs) {
    if (sharedSink(o.path)) continue;
    const std::string why = folderProblem(o.path);
    if (!why.empty()) {
      problem.status = 1;
      problem.message = "quenor: cannot write " + o.path + " (" + o.role + "): " + why;
      return problem;
    }
  }
  return problem;
}

}  // namespace cli

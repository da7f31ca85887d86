#pragma once
// A new, empty folder of the test's own under the temporary folder ($TMPDIR),
// removed with everything in it when the object goes. Tests write only there
// and read only what they wrote, so a file left by an earlier run, or by a
// test beside it, can never stand in for one this test should have made.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testrun {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem = "quenor-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder from " + pattern);
    dir_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // The path of NAME in the folder, as text.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace testrun

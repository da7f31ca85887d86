#pragma once
// Shared pieces of the fuzz targets: the run end turned into an exception so
// that a reader meeting a bad value hands control back, input units bound to
// the fuzzer's bytes, and a report unit kept in memory for checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "layout/io.hpp"

namespace fuzz {

struct RunEnded {};

[[noreturn]] inline void throwRunEnded() { throw RunEnded{}; }

// Installed once per process: every endRun throws RunEnded.
inline void catchRunEnds() { layout::setRunEnd(throwRunEnded); }

// Binds an input unit to the bytes (read only, valid for this input).
inline void bindInput(int unit, const std::uint8_t* data, std::size_t size, const char* name) {
  std::FILE* f = size == 0 ? std::tmpfile()
                           : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (f == nullptr) std::abort();
  layout::bind(unit, f, name, true, true);
}

// The report (unit 8) written into memory.
class Report {
 public:
  Report() {
    f_ = open_memstream(&buf_, &size_);
    if (f_ == nullptr) std::abort();
    layout::bind(8, f_, "report", false, true);
  }
  ~Report() { std::free(buf_); }
  // Closes every unit and gives the text written so far.
  std::string_view finish() {
    layout::closeAll();
    return {buf_ == nullptr ? "" : buf_, size_};
  }
  // Closes every unit; the numbers written must hold no NaN and no infinity:
  // a reader never lets an unusable value through. (Only for reports that
  // echo no text of the input.)
  void finishAndCheck() {
    const std::string_view text = finish();
    if (text.find("NaN") != std::string_view::npos || text.find("INF") != std::string_view::npos) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      __builtin_trap();
    }
  }

 private:
  std::FILE* f_;
  char* buf_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace fuzz

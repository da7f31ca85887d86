#pragma once
// Shared pieces of the fuzz targets: input units bound to the fuzzer's bytes
// and a report unit kept in memory for checks. Every input is read by a run
// of its own (RunContext run; or layout::Units io;), so that nothing one
// input leaves behind reaches the next; a reader meeting a bad value ends
// that run by throwing layout::RunEnded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "layout/io.hpp"

namespace fuzz {

// Binds an input unit of io to the bytes (read only, valid for this input).
inline void bindInput(layout::Units& io, int unit, const std::uint8_t* data, std::size_t size,
                      const char* name) {
  std::FILE* f = size == 0 ? std::tmpfile()
                           : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (f == nullptr) std::abort();
  io.bind(unit, f, name, true, true);
}

// The report (unit 8 of io) written into memory.
class Report {
 public:
  explicit Report(layout::Units& io) : io_(io) {
    f_ = open_memstream(&buf_, &size_);
    if (f_ == nullptr) std::abort();
    io_.bind(8, f_, "report", false, true);
  }
  ~Report() {
    io_.close(8);
    std::free(buf_);
  }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  // Closes every unit and gives the text written so far.
  std::string_view finish() {
    io_.closeAll();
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
  layout::Units& io_;
  std::FILE* f_;
  char* buf_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace fuzz

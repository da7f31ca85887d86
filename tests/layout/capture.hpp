#pragma once
// Test helpers: a unit writing into memory, a unit reading from a text. Each
// test holds its own units (layout::Units io;), as a run does.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layout/io.hpp"

namespace layout_test {

constexpr int OUT = 9;
constexpr int IN = 10;

// Unit OUT of io writing into memory, for as long as this object lives.
class Captured {
 public:
  explicit Captured(layout::Units& io) : io_(io) {
    f_ = open_memstream(&buf_, &size_);
    io_.bind(OUT, f_, "memory", false, true);
  }
  ~Captured() {
    io_.close(OUT);
    std::free(buf_);
  }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  // Everything written, records ended by line feeds (the unit is closed).
  std::string text() {
    io_.close(OUT);
    return std::string(buf_ == nullptr ? "" : buf_, size_);
  }

 private:
  layout::Units& io_;
  std::FILE* f_;
  char* buf_ = nullptr;
  std::size_t size_ = 0;
};

// The records written by one formatted write statement on fresh units.
template <class... Args>
std::string written(std::string_view fmt, const Args&... args) {
  layout::Units io;
  Captured c(io);
  layout::write(io, OUT, fmt, args...);
  return c.text();
}

// Binds unit IN of io to a copy of text, named "data.txt".
inline void input(layout::Units& io, const std::string& text) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  io.bind(IN, f, "data.txt", true, true);
}

}  // namespace layout_test

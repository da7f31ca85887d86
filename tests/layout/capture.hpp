#pragma once
// Test helpers: a unit writing into memory, a unit reading from a text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layout/io.hpp"

namespace layout_test {

constexpr int OUT = 9;
constexpr int IN = 10;

class Captured {
 public:
  Captured() {
    f_ = open_memstream(&buf_, &size_);
    layout::bind(OUT, f_, "memory", false, true);
  }
  ~Captured() { std::free(buf_); }
  // Everything written, records ended by line feeds.
  std::string text() {
    layout::close(OUT);
    return std::string(buf_, size_);
  }

 private:
  std::FILE* f_;
  char* buf_ = nullptr;
  std::size_t size_ = 0;
};

// The records written by one formatted write statement.
template <class... Args>
std::string written(std::string_view fmt, const Args&... args) {
  Captured c;
  layout::write(OUT, fmt, args...);
  return c.text();
}

// Binds unit IN to a copy of text, named "data.txt".
inline void input(const std::string& text) {
  static std::string held;
  held = text;
  std::FILE* f = held.empty() ? std::tmpfile() : fmemopen(held.data(), held.size(), "r");
  layout::bind(IN, f, "data.txt", true, true);
}

}  // namespace layout_test

#pragma once
// Records being built or read. Columns are 1-based at the edge (Tn) and
// 0-based inside.
#include <string_view>

#include "layout/io.hpp"
#include "layout/walk.hpp"

namespace layout {

constexpr int MAX_RECORD = 8192;

// An output record. Text placed beyond the end is preceded by blanks; text
// placed at or before the end (after a T to the left) replaces what is there.
// The record's length is the last column written: positioning alone adds no
// blanks.
class OutputRecord final : public WalkTarget {
 public:
  // To a unit, or into a character variable of length varLen (one record).
  OutputRecord(Units& io, int unit) : io_(&io), unit_(unit) {}
  OutputRecord(char* var, int varLen) : var_(var), varLen_(varLen) {}

  void place(std::string_view text);
  void place(char c, int count);  // count copies of c
  void literal(std::string_view text) override { place(text); }
  void skip(int n) override { col_ += n; }
  void tab(int col) override { col_ = col - 1; }
  void nextRecord() override;
  // Writes out the last record of the statement.
  void end();

  std::string_view text() const { return {buf_, static_cast<std::size_t>(len_)}; }

 private:
  void reserve(int upTo);
  void emit();

  Units* io_ = nullptr;
  int unit_ = -1;
  char* var_ = nullptr;
  int varLen_ = 0;
  int records_ = 0;
  int len_ = 0;
  int col_ = 0;
  char buf_[MAX_RECORD];
};

// An input record: read from a unit, or the text of a character variable.
// Positions beyond the end of the record stay at the end; a field reaching
// past the end reads blanks there.
class InputRecord final : public WalkTarget {
 public:
  InputRecord(Units& io, int unit) : io_(&io), unit_(unit) {}
  explicit InputRecord(std::string_view text) : ext_(text) {}

  // Reads the first record; false at end of file.
  bool start();
  void literal(std::string_view text) override;
  void skip(int n) override { col_ = clampCol(col_ + n); }
  void tab(int col) override { col_ = clampCol(col - 1); }
  void nextRecord() override;
  bool stopped() const override { return eof_; }

  // The w characters at the current column (blank padded), and the column
  // after them. col() is 0-based.
  void field(int w, char* out) const;
  int col() const { return col_; }
  void setCol(int c) { col_ = clampCol(c); }
  int length() const { return len_; }
  const char* data() const { return unit_ >= 0 ? buf_ : ext_.data(); }
  bool eof() const { return eof_; }
  int unit() const { return unit_; }
  Units& units() const { return *io_; }

 private:
  int clampCol(int c) const { return c < len_ ? c : len_; }

  Units* io_ = nullptr;
  int unit_ = -1;
  std::string_view ext_;
  bool internalRead_ = false;
  bool eof_ = false;
  int len_ = 0;
  int col_ = 0;
  char buf_[MAX_RECORD];
};

}  // namespace layout

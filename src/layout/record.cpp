/*
 * Builds output records in a buffer, tracking the current column and the length written so far.
 * Each finished record goes either to its unit or into an internal character variable. Input
 * records come from a unit, or from internal text when the unit is negative, and fields are read
 * starting at the current column.
 */
#include "layout/record.hpp"

#include <cstring>

#include "layout/unit_table.hpp"

namespace layout {

void OutputRecord::reserve(int upTo) {
  if (upTo > MAX_RECORD) programmingError("output record longer than %d characters", MAX_RECORD);
  // When the column has moved past the written length, the gap is filled with blanks so every byte
  // up to the column is defined.
  if (col_ > len_) {
    std::memset(buf_ + len_, ' ', static_cast<std::size_t>(col_ - len_));
    len_ = col_;
  }
}

void OutputRecord::place(std::string_view text) {
  const int n = static_cast<int>(text.size());
  reserve(col_ + n);
  std::memcpy(buf_ + col_, text.data(), text.size());
  col_ += n;
  if (col_ > len_) len_ = col_;
}

void OutputRecord::place(char c, int count) {
  reserve(col_ + count);
  std::memset(buf_ + col_, c, static_cast<std::size_t>(count));
  col_ += count;
  if (col_ > len_) len_ = col_;
}

void OutputRecord::emit() {
  if (var_ != nullptr) {
    // An internal variable takes exactly one record. A second record, or one longer than the
    // variable, aborts the run. A shorter record is padded with blanks to the variable's length.
    if (records_ > 0 || len_ > varLen_) {
      programmingError("internal record of %d characters overflows: \"%.*s\"", varLen_, len_,
                       buf_);
    }
    std::memcpy(var_, buf_, static_cast<std::size_t>(len_));
    std::memset(var_ + len_, ' ', static_cast<std::size_t>(varLen_ - len_));
  } else {
    io_->writeRecord(unit_, buf_, len_);
  }
  ++records_;
  len_ = 0;
  col_ = 0;
}

void OutputRecord::nextRecord() { emit(); }

void OutputRecord::end() { emit(); }

bool InputRecord::start() {
  if (unit_ < 0) {
    len_ = static_cast<int>(ext_.size());
    col_ = 0;
    internalRead_ = true;
    return true;
  }
  col_ = 0;
  if (!io_->readRecord(unit_, buf_, MAX_RECORD, len_)) {
    eof_ = true;
    len_ = 0;
    return false;
  }
  return true;
}

void InputRecord::literal(std::string_view) {
  programmingError("a literal in a layout used for reading");
}

void InputRecord::nextRecord() {
  if (internalRead_) {
    eof_ = true;  // an internal record is a single record
    return;
  }
  start();
}

void InputRecord::field(int w, char* out) const {
  const char* d = data();
  for (int k = 0; k < w; ++k) {
    const int c = col_ + k;
    // Columns past the record's end read as blanks. With a record length of 3, column 2 and width
    // 4, the field is d[2] followed by three blanks.
    out[k] = c < len_ ? d[c] : ' ';
  }
}

}  // namespace layout

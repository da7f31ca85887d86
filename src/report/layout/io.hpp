#pragma once
// The record writer and reader: every record quenor writes or reads, report
// and console alike, goes through these calls. A layout string is parsed once
// (cached by its text) and walked against the items.
//
//   layout::write(8, "(1X,'NBRE DE DONNEES ',I3)", IND.IND);
//   layout::read(4, "(A80)", MODI2.TITRE);              // ends the run on EOF/error
//   if (layout::tryRead(4, "(I5)", n) != layout::Outcome::Done) ...
//
// Reads named read/listRead do not handle end of file or errors: either ends
// the run through endRun (units closed, message on standard error naming the
// file, the line, what was expected and the text found, exit status 1).
// Reads named try* hand the outcome back to the caller.
#include <cstdio>
#include <string>
#include <string_view>

#include "items.hpp"

namespace layout {

enum class Outcome { Done, EndOfFile, Error };

// Unit numbers. 5 and 6 are the console's standard input and output; the
// error output receives the report that ends a run.
inline constexpr int STDIN_UNIT = 5;
inline constexpr int STDOUT_UNIT = 6;
inline constexpr int ERROR_UNIT = 0;

enum class Status { Old, Unknown };  // "old": must exist; "unknown": created or truncated

// Units ------------------------------------------------------------------
// Opens a file on a unit for reading (Old) or writing (Unknown). Returns false
// when the file cannot be opened; the unit then stays closed.
bool open(int unit, std::string_view name, Status status);
bool isOpen(int unit);
// Name the unit was opened with ("" for the console units).
std::string_view unitName(int unit);
// Number of records read so far from an input unit: the line number of the
// record the last read statement used.
int linesRead(int unit);
void close(int unit);
// Closes every file unit and flushes the console units.
void closeAll();
// Binds a unit to a stream (for the console units, and for tests). The stream
// is not closed by close() unless owned.
void bind(int unit, std::FILE* stream, std::string_view name, bool forInput, bool owned = false);
// Restores units 5 and 6 to the process's standard input and output.
void bindConsole();

// Ends the run: every unit closed (what was written stays), the message on
// standard error, exit status 1.
[[noreturn]] void endRun(std::string_view message);

// What endRun does once the units are closed and the message written. The
// default (nullptr) exits with status 1. A harness that runs the readers
// in-process (fuzz targets, tests) installs a function that throws or
// longjmps back to it; should the function return, the run still exits.
using RunEnd = void (*)();
void setRunEnd(RunEnd hook);

// Formatted records ------------------------------------------------------
void writeItems(int unit, std::string_view layout, const Item* items, int n);
Outcome readItems(int unit, std::string_view layout, const Item* items, int n, bool handled);

template <class... Args>
void write(int unit, std::string_view fmt, const Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  writeItems(unit, fmt, items, static_cast<int>(sizeof...(Args)));
}
template <class... Args>
void read(int unit, std::string_view fmt, Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  readItems(unit, fmt, items, static_cast<int>(sizeof...(Args)), false);
}
template <class... Args>
Outcome tryRead(int unit, std::string_view fmt, Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return readItems(unit, fmt, items, static_cast<int>(sizeof...(Args)), true);
}

// List-directed records ---------------------------------------------------
void listWriteItems(int unit, const Item* items, int n);
Outcome listReadItems(int unit, const Item* items, int n, bool handled);

template <class... Args>
void listWrite(int unit, const Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  listWriteItems(unit, items, static_cast<int>(sizeof...(Args)));
}
template <class... Args>
void listRead(int unit, Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  listReadItems(unit, items, static_cast<int>(sizeof...(Args)), false);
}
template <class... Args>
Outcome tryListRead(int unit, Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return listReadItems(unit, items, static_cast<int>(sizeof...(Args)), true);
}

// Internal records: a character variable as a one-record unit --------------
// A write fills the variable from its first character and pads it with
// blanks; a read takes the variable's characters as its record. The outcome
// of an internal read is always handed back.
void writeInternalItems(char* var, int len, std::string_view layout, const Item* items, int n);
Outcome readInternalItems(std::string_view record, std::string_view layout, const Item* items,
                          int n);

template <int N, class... Args>
void writeInternal(Text<N>& var, std::string_view fmt, const Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  writeInternalItems(var.c, N, fmt, items, static_cast<int>(sizeof...(Args)));
}
template <class... Args>
Outcome readInternal(std::string_view record, std::string_view fmt, Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return readInternalItems(record, fmt, items, static_cast<int>(sizeof...(Args)));
}

}  // namespace layout

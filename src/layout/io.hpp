#pragma once
// The record writer and reader: every record quenor writes or reads, report
// and console alike, goes through these calls. A layout string is parsed once
// (cached by its text) and walked against the items.
//
//   layout::write(run.io, 8, "(1X,'NBRE DE DONNEES ',I3)", run.IND.IND);
//   layout::read(run.io, 4, "(A80)", run.MODI2.TITRE);  // ends the run on EOF/error
//   if (layout::tryRead(run.io, 4, "(I5)", n) != layout::Outcome::Done) ...
//
// Reads named read/listRead do not handle end of file or errors: either ends
// the run through Units::endRun (units closed, RunEnded thrown with a message
// naming the file, the line, what was expected and the text found).
// Reads named try* hand the outcome back to the caller.
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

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
// The units of one run: numbered files and console streams. Every record a
// run writes or reads names its unit in the run's own table, so that runs in
// different threads never share one.
class Units {
 public:
  // Units 5 and 6 bound to the process's standard input and output, unit 0 to
  // its standard error.
  Units();
  ~Units();
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;

  // Opens a file on a unit for reading (Old) or writing (Unknown). Returns
  // false when the file cannot be opened; the unit then stays closed.
  bool open(int unit, std::string_view name, Status status);
  bool isOpen(int unit) const;
  // Name the unit was opened with ("" for the console units).
  std::string_view unitName(int unit) const;
  // The name for messages ("standard input" for an unnamed console unit).
  std::string_view displayName(int unit) const;
  // Number of records read so far from an input unit: the line number of the
  // record the last read statement used.
  int linesRead(int unit) const;
  void close(int unit);
  // Closes every file unit and flushes the console units.
  void closeAll();
  // Binds a unit to a stream (for the console units, and for tests). The
  // stream is not closed by close() unless owned.
  void bind(int unit, std::FILE* stream, std::string_view name, bool forInput, bool owned = false);

  // Ends the run: every unit closed (what was written stays), then RunEnded
  // thrown with the message for whoever started the run to report.
  [[noreturn]] void endRun(std::string_view message);

  // Writes one record (a line feed is added). An output failure ends the run.
  void writeRecord(int unit, const char* text, int len);
  // Reads the next record of an input unit into buf (at most cap characters
  // are kept; the rest of a longer line is dropped). Returns false at end of
  // file. Reading the console's input first completes the console's output.
  bool readRecord(int unit, char* buf, int cap, int& len);

 private:
  struct Unit {
    std::FILE* f = nullptr;
    bool forInput = false;
    bool owned = false;
    int lines = 0;
    std::string name;
  };
  static constexpr int MAX_UNITS = 100;
  const Unit& at(int unit) const;
  Unit& at(int unit);
  Unit& forUse(int unit, bool forInput);
  static void closeUnit(Unit& u);
  Unit units_[MAX_UNITS];
};

// What ends a run that cannot go on: thrown by Units::endRun once the units
// are closed. The message names the file, the line and what was wrong.
struct RunEnded {
  std::string message;
};

// Formatted records ------------------------------------------------------
void writeItems(Units& io, int unit, std::string_view layout, const Item* items, int n);
Outcome readItems(Units& io, int unit, std::string_view layout, const Item* items, int n, bool handled);

template <class... Args>
void write(Units& io, int unit, std::string_view fmt, const Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  writeItems(io, unit, fmt, items, static_cast<int>(sizeof...(Args)));
}
// A read stores into every item: none may be a constant (a string literal
// among them would otherwise compile and be written into).
template <class... Args>
inline constexpr bool allWritable = (!std::is_const_v<std::remove_reference_t<Args>> && ...);

template <class... Args>
void read(Units& io, int unit, std::string_view fmt, Args&... args) {
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  readItems(io, unit, fmt, items, static_cast<int>(sizeof...(Args)), false);
}
template <class... Args>
Outcome tryRead(Units& io, int unit, std::string_view fmt, Args&... args) {
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return readItems(io, unit, fmt, items, static_cast<int>(sizeof...(Args)), true);
}

// List-directed records ---------------------------------------------------
void listWriteItems(Units& io, int unit, const Item* items, int n);
Outcome listReadItems(Units& io, int unit, const Item* items, int n, bool handled);

template <class... Args>
void listWrite(Units& io, int unit, const Args&... args) {
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  listWriteItems(io, unit, items, static_cast<int>(sizeof...(Args)));
}
template <class... Args>
void listRead(Units& io, int unit, Args&... args) {
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  listReadItems(io, unit, items, static_cast<int>(sizeof...(Args)), false);
}
template <class... Args>
Outcome tryListRead(Units& io, int unit, Args&... args) {
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return listReadItems(io, unit, items, static_cast<int>(sizeof...(Args)), true);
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
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return readInternalItems(record, fmt, items, static_cast<int>(sizeof...(Args)));
}

}  // namespace layout

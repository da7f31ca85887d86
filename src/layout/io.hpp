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
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "items.hpp"
#include "layout/atomic_file.hpp"

namespace layout {

enum class Outcome { Done, EndOfFile, Error };

// Unit numbers. 5 and 6 are the console's standard input and output; the
// error output receives the report that ends a run.
inline constexpr int STDIN_UNIT = 5;
inline constexpr int STDOUT_UNIT = 6;
inline constexpr int ERROR_UNIT = 0;

// "old": must exist and is read; "unknown": written whole (layout::AtomicFile):
// a temporary file that takes the name when the unit is closed.
enum class Status { Old, Unknown };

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
  // false, with the reason in *why when given, when the file cannot be
  // opened; the unit then stays closed. A file opened for writing is a
  // temporary file beside NAME (/dev/null is written directly); only a
  // regular file or /dev/null is written, never the process's standard
  // output or error, nor a file open on another unit.
  bool open(int unit, std::string_view name, Status status, std::string* why = nullptr);
  bool isOpen(int unit) const;
  // Name the unit was opened with ("" for the console units).
  std::string_view unitName(int unit) const;
  // The name for messages ("standard input" for an unnamed console unit).
  std::string_view displayName(int unit) const;
  // Number of records read so far from an input unit: the line number of the
  // record the last read statement used.
  int linesRead(int unit) const;
  // Closes a unit. A file written on it is flushed, synced and closed, every
  // step checked, and takes its name; a failure ends the run ("quenor: cannot
  // write NAME: No space left on device"), what was written kept as NAME.failed.
  void close(int unit);
  // Closes every file unit as close() does and flushes the console units.
  void closeAll();
  // Reads what is left of an input file unit into TEXT, bytes as they are,
  // LIMIT bytes at most. Returns false, with the reason in *why when given,
  // when the read fails or the file holds more. A pipe or named pipe is read
  // as its bytes come, and given up when none comes for QUIETMS.
  bool readRest(int unit, std::string& text, std::size_t limit, std::string* why = nullptr, int quietMs = 30000);
  // Binds a unit to a stream (for the console units, and for tests). The
  // stream is not closed by close() unless owned.
  void bind(int unit, std::FILE* stream, std::string_view name, bool forInput, bool owned = false);

  // Ends the run: every unit closed, each file being written kept as
  // NAME.failed (named at the end of the message), then RunEnded thrown with
  // the message (its bytes made printable) for whoever started the run.
  [[noreturn]] void endRun(std::string_view message);

  // Writes one record (a line feed is added). An output failure on a file
  // ends the run with the reason; on the console (units 6 and 0) it is a
  // warning on standard error, once, and the console's later records are
  // dropped.
  void writeRecord(int unit, const char* text, int len);
  // Reads the next record of an input unit into buf (cap characters at
  // most). Returns false at end of file. A line longer than cap ends the run:
  // nothing is cut silently. Reading the console's input first completes the
  // console's output.
  bool readRecord(int unit, char* buf, int cap, int& len);

 private:
  struct Unit {
    std::FILE* f = nullptr;
    bool forInput = false;
    bool owned = false;
    int lines = 0;
    std::string name;
    std::unique_ptr<AtomicFile> out;  // the file being written (open with Unknown)
    bool lost = false;                // a console whose output failed
  };
  static constexpr int MAX_UNITS = 100;
  const Unit& at(int unit) const;
  Unit& at(int unit);
  Unit& forUse(int unit, bool forInput);
  static void closeUnit(Unit& u);
  void consoleFailed(int unit, Unit& u);
  Unit units_[MAX_UNITS];
  std::vector<std::string> kept_;  // NAME.failed files kept by a failed close
};

// What ends a run that cannot go on: thrown by Units::endRun once the units
// are closed. The message names the file, the line and what was wrong.
struct RunEnded {
  std::string message;
  std::vector<std::string> kept;  // the NAME.failed files that hold what was written
};

// Formatted records ------------------------------------------------------
// What a read hands back to its caller instead of ending the run.
enum class Handled { Nothing, EndOfFile, Everything };

void writeItems(Units& io, int unit, std::string_view layout, const Item* items, int n);
Outcome readItems(Units& io, int unit, std::string_view layout, const Item* items, int n,
                  Handled handled);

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
  readItems(io, unit, fmt, items, static_cast<int>(sizeof...(Args)), Handled::Nothing);
}
// A read that hands back the end of file (for a message of the caller's own)
// but ends the run on a malformed record.
template <class... Args>
Outcome readUntilEnd(Units& io, int unit, std::string_view fmt, Args&... args) {
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return readItems(io, unit, fmt, items, static_cast<int>(sizeof...(Args)), Handled::EndOfFile);
}
template <class... Args>
Outcome tryRead(Units& io, int unit, std::string_view fmt, Args&... args) {
  static_assert(allWritable<Args...>, "a read cannot store into a constant");
  const Item items[sizeof...(Args) + 1] = {item(args)...};
  return readItems(io, unit, fmt, items, static_cast<int>(sizeof...(Args)), Handled::Everything);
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

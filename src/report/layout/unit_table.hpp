#pragma once
// The engine's view of its units: records in and out, line counts, and the
// abort for programming errors (a malformed layout, a unit used the wrong way,
// an item that does not match its code).
#include <string_view>

namespace layout {

[[noreturn]] void programmingError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes one record (a line feed is added). An output failure ends the run.
void writeRecord(int unit, const char* text, int len);

// Reads the next record of an input unit into buf (at most cap characters are
// kept; the rest of a longer line is dropped). Returns false at end of file.
// Reading the console's input first completes the console's output.
bool readRecord(int unit, char* buf, int cap, int& len);

// Number of records read so far from the unit (also declared in io.hpp).
int linesRead(int unit);

// The unit's name for messages ("standard input" for an unnamed console unit).
std::string_view displayName(int unit);

}  // namespace layout

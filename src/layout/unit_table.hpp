#pragma once
// The engine's abort for programming errors (a malformed layout, a unit used
// the wrong way, an item that does not match its code).
namespace layout {

[[noreturn]] void programmingError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace layout

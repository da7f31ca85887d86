// Formatted write and read statements, on units and on internal records.
#include <cstdio>
#include <cstring>

#include "layout/edit_input.hpp"
#include "layout/edit_output.hpp"
#include "layout/io.hpp"
#include "layout/parse.hpp"
#include "layout/record.hpp"
#include "layout/unit_table.hpp"
#include "layout/walk.hpp"

namespace layout {

namespace {

// The fallback covers a Kind value outside the four enumerators, so the message always gets a
// phrase.
const char* kindName(Item::Kind k) {
  switch (k) {
    case Item::Kind::Integer: return "an integer";
    case Item::Kind::Real: return "a real";
    case Item::Kind::Logical: return "a logical";
    case Item::Kind::Character: return "a character";
  }
  return "an item";
}

// codeName formats the code into a 32-byte buffer, and the abort names the layout key, the item
// kind and that code.
[[noreturn]] void mismatch(const Layout& L, const Code& c, Item::Kind k) {
  char name[32];
  codeName(c, name, sizeof name);
  programmingError("layout %.*s: %s item given to %s", L.keyLen, L.key, kindName(k), name);
}

// Each data code takes exactly one item kind. Any other code kind accepts nothing, so such a code
// is reported as a mismatch.
bool accepts(CodeKind code, Item::Kind k) {
  switch (code) {
    case CodeKind::I:
    case CodeKind::Z: return k == Item::Kind::Integer;
    case CodeKind::F:
    case CodeKind::E: return k == Item::Kind::Real;
    case CodeKind::L: return k == Item::Kind::Logical;
    case CodeKind::A: return k == Item::Kind::Character;
    default: return false;
  }
}

// The cast on it.data depends on the code kind, so accepts must already hold. For A, element e is
// the e-th slice of it.len bytes: with e = 2 and len = 8 it starts at byte 16.
void editElement(OutputRecord& r, const Code& c, const Item& it, int e) {
  switch (c.kind) {
    case CodeKind::I: editInteger(r, c.w, static_cast<const std::int32_t*>(it.data)[e]); break;
    case CodeKind::Z: editHex(r, c.w, static_cast<const std::int32_t*>(it.data)[e]); break;
    case CodeKind::F: editFixed(r, c.w, c.d, static_cast<const float*>(it.data)[e]); break;
    case CodeKind::E: editExponent(r, c.w, c.d, static_cast<const float*>(it.data)[e]); break;
    case CodeKind::L: editLogical(r, c.w, static_cast<const bool*>(it.data)[e]); break;
    case CodeKind::A:
      editCharacter(r, c.w,
                    std::string_view(static_cast<const char*>(it.data) + e * it.len,
                                     static_cast<std::size_t>(it.len)));
      break;
    default: break;
  }
}

// Each element of each item takes one data code, so an item with count 3 uses three codes or three
// repetitions of one. OutputRecord never stops the walk, so next() does not return null here.
// finish() then emits the literals and positions that follow the last item, and end() writes the
// last record.
void writeStatement(OutputRecord& rec, std::string_view layoutText, const Item* items, int n) {
  const Layout& L = parsed(layoutText);
  Walker walker(L, rec);
  for (int i = 0; i < n; ++i) {
    const Item& it = items[i];
    for (int e = 0; e < it.count; ++e) {
      const Code* c = walker.next();
      if (!accepts(c->kind, it.kind)) mismatch(L, *c, it.kind);
      editElement(rec, *c, it, e);
    }
  }
  walker.finish();
  rec.end();
}

// What a failed read reports: the code, the columns and the text found.
struct ReadFailure {
  // Stays Done unless the read fails.
  Outcome outcome = Outcome::Done;
  char code[32] = {};
  // The 1-based first and last columns of the failing field, both inclusive as endRunOnRead reads
  // them.
  int first = 0;
  int last = 0;
};

Outcome readStatement(InputRecord& rec, const Layout& L, const Item* items, int n,
                      ReadFailure& fail) {
  if (!rec.start()) {
    fail.outcome = Outcome::EndOfFile;
    return fail.outcome;
  }
  Walker walker(L, rec);
  for (int i = 0; i < n; ++i) {
    const Item& it = items[i];
    for (int e = 0; e < it.count; ++e) {
      const Code* c = walker.next();
      if (c == nullptr) {  // the walk met the end of the file
        fail.outcome = Outcome::EndOfFile;
        return fail.outcome;
      }
      if (c->kind != CodeKind::I && c->kind != CodeKind::A) {
        char name[32];
        codeName(*c, name, sizeof name);
        programmingError("layout %.*s: %s is not used for reading", L.keyLen, L.key, name);
      }
      if (!accepts(c->kind, it.kind)) mismatch(L, *c, it.kind);
      if (c->kind == CodeKind::I) {
        std::int32_t v = 0;
        int first = 0;
        int last = 0;
        // On failure, readInteger's column span and the code's name go into fail for the message.
        if (!readInteger(rec, c->w, v, first, last)) {
          fail.outcome = Outcome::Error;
          codeName(*c, fail.code, sizeof fail.code);
          fail.first = first;
          fail.last = last;
          return fail.outcome;
        }
        static_cast<std::int32_t*>(it.data)[e] = v;
      } else {
        // The text fills the e-th slot of it.len bytes in the item's buffer.
        readCharacter(rec, c->w, static_cast<char*>(it.data) + e * it.len, it.len);
      }
    }
  }
  return Outcome::Done;
}

// Units::endRun always throws RunEnded, so the error branch never reaches the final call and only
// the end-of-file message gets there.
[[noreturn]] void endRunOnRead(Units& io, int unit, const Layout& L, const ReadFailure& f,
                               const InputRecord& rec) {
  char msg[MAX_RECORD + 2048];
  const std::string_view name = io.displayName(unit);
  const int line = io.linesRead(unit);
  if (f.outcome == Outcome::EndOfFile) {
    std::snprintf(msg, sizeof msg,
                  "quenor: input error: end of file in %.*s after line %d: expected a record "
                  "for the layout %.*s",
                  static_cast<int>(name.size()), name.data(), line, L.keyLen, L.key);
  } else {
    // The text found is put after the formatted part: it may hold a NUL.
    const int from = f.first - 1 < rec.length() ? f.first - 1 : rec.length();
    const int to = f.last < rec.length() ? f.last : rec.length();
    std::snprintf(msg, sizeof msg,
                  "quenor: input error in %.*s, line %d: expected an integer (%s) in columns "
                  "%d-%d, found \"",
                  static_cast<int>(name.size()), name.data(), line, f.code, f.first, f.last);
    io.endRun(std::string(msg) + std::string(rec.data() + from, static_cast<std::size_t>(to - from)) + "\"");
  }
  io.endRun(msg);
}

}  // namespace

void writeItems(Units& io, int unit, std::string_view layoutText, const Item* items, int n) {
  OutputRecord rec(io, unit);
  writeStatement(rec, layoutText, items, n);
}

// Handled chooses what comes back to the caller. Everything returns errors and end of file alike,
// EndOfFile returns only end of file, and any other non-Done outcome ends the run with a message.
Outcome readItems(Units& io, int unit, std::string_view layoutText, const Item* items, int n,
                  Handled handled) {
  const Layout& L = parsed(layoutText);
  InputRecord rec(io, unit);
  ReadFailure fail;
  const Outcome o = readStatement(rec, L, items, n, fail);
  const bool handedBack = handled == Handled::Everything ||
                          (handled == Handled::EndOfFile && o == Outcome::EndOfFile);
  if (o != Outcome::Done && !handedBack) endRunOnRead(io, unit, L, fail, rec);
  return o;
}

void writeInternalItems(char* var, int len, std::string_view layoutText, const Item* items,
                        int n) {
  OutputRecord rec(var, len);
  writeStatement(rec, layoutText, items, n);
}

// This path never ends the run: the failure details are dropped and the caller sees only the
// Outcome.
Outcome readInternalItems(std::string_view record, std::string_view layoutText, const Item* items,
                          int n) {
  const Layout& L = parsed(layoutText);
  InputRecord rec(record);
  ReadFailure fail;
  return readStatement(rec, L, items, n, fail);
}

}  // namespace layout

#pragma once
// The walk of a layout against its items. On its way to the next data code the
// walker carries out literals, positions and record ends through its target;
// finish() is the same walk after the last item: it goes on through literals,
// positions and '/', entering further repetitions of the enclosing groups, and
// stops at the first data code (or at a repeated data code with repetitions
// left) or at the closing parenthesis of the whole layout.
//
// At the closing parenthesis with items remaining the record ends and the walk
// resumes at the last group opened at the first nesting level, with its repeat
// count (at the first code when the layout has no group).
#include <string_view>

#include "layout/parse.hpp"

namespace layout {

class WalkTarget {
 public:
  virtual void literal(std::string_view text) = 0;
  virtual void skip(int n) = 0;     // nX
  virtual void tab(int col) = 0;    // Tn, 1-based column
  virtual void nextRecord() = 0;    // '/' and reversion
  virtual bool stopped() const { return false; }  // e.g. end of file met on input

 protected:
  ~WalkTarget() = default;
};

class Walker {
 public:
  Walker(const Layout& L, WalkTarget& target) : L_(L), target_(target) {}

  // The next data code, or nullptr when the target stopped the walk.
  const Code* next();
  // The walk after the last item.
  void finish();

 private:
  const Code* step(bool finishing);

  struct Frame {
    int open;
    int remaining;
  };
  const Layout& L_;
  WalkTarget& target_;
  int pc_ = 0;
  int repLeft_ = 0;  // uses left of the data code at pc_ (0: not entered)
  Frame frames_[MAX_NESTING];
  int depth_ = 0;
  bool usedSinceReversion_ = false;
};

}  // namespace layout

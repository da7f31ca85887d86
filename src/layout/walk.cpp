/*
 * Steps through the parsed layout's codes against a WalkTarget. step() applies literals, skips,
 * tabs and slashes to the target and tracks group repeats on a frame stack until it reaches a data
 * code to return. The position, the repeat count left and the frames persist between calls, so one
 * Walker serves a whole statement. finish() runs the same loop but stops before any data code, and
 * at End it stops instead of reverting.
 */
#include "layout/walk.hpp"

#include "layout/unit_table.hpp"

namespace layout {

const Code* Walker::next() { return step(false); }

void Walker::finish() { step(true); }

const Code* Walker::step(bool finishing) {
  for (;;) {
    if (target_.stopped()) return nullptr;
    const Code& c = L_.codes[pc_];
    switch (c.kind) {
      case CodeKind::Literal:
        target_.literal(L_.text(c));
        ++pc_;
        break;
      case CodeKind::X:
        target_.skip(c.repeat);
        ++pc_;
        break;
      case CodeKind::T:
        target_.tab(c.w);
        ++pc_;
        break;
      case CodeKind::Slash:
        target_.nextRecord();
        ++pc_;
        break;
      case CodeKind::Open:
        frames_[depth_++] = Frame{pc_, c.repeat};
        ++pc_;
        break;
      case CodeKind::Close: {
        Frame& f = frames_[depth_ - 1];
        // The frame counts the group's passes down from its repeat count: with 2(...), reaching
        // Close the first time jumps back to the code after Open, and reaching it the second time
        // pops the frame.
        if (--f.remaining > 0) {
          pc_ = f.open + 1;
        } else {
          --depth_;
          ++pc_;
        }
        break;
      }
      case CodeKind::End:
        if (finishing) return nullptr;
        // Reverting with no data code in the layout, or none consumed since the last reversion,
        // could never place the remaining items and would loop forever, so it aborts instead.
        if (!L_.hasData || !usedSinceReversion_) {
          programmingError("layout %.*s: items remain but no data code takes them",
                           L_.keyLen, L_.key);
        }
        usedSinceReversion_ = false;
        target_.nextRecord();
        pc_ = L_.reversion;
        depth_ = 0;
        break;
      default:  // a data code
        if (finishing) return nullptr;
        // repLeft_ 0 means this code has not been entered yet. For 3I5, the first call sets it to
        // 3 and leaves it at 2, the third call brings it to 0 and moves pc_ on.
        if (repLeft_ == 0) repLeft_ = c.repeat;
        if (--repLeft_ == 0) ++pc_;
        usedSinceReversion_ = true;
        return &c;
    }
  }
}

}  // namespace layout

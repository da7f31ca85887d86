/*
 * ProgressBar draws a one-line bar with an estimate of the time left on standard error. Each
 * update call throttles itself, derives the estimate from elapsed time, and formats the line with
 * progressText. finish clears the line, and the destructor calls it so a bar is never left behind.
 * shown_ and lastDraw_ are shared between threads and guarded by mutex_.
 */
#include "cli/progress.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace cli {

namespace {
using Clock = std::chrono::steady_clock;
// The bar appears only after a second of work.
constexpr double SHOW_AFTER_S = 1.0;  // nothing for work that ends sooner
// Redraws come at most five times a second.
constexpr double REDRAW_S = 0.2;
constexpr int WIDTH = 30;
}  // namespace

std::string progressText(const std::string& label, std::int64_t done, std::int64_t total,
                         double secondsLeft) {
  // total <= 0 gives an empty bar instead of a division by zero.
  const double f = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
  // Truncates: 15 of 60 gives f 0.25 and 7 of 30 cells filled.
  const int filled = static_cast<int>(f * WIDTH);
  std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(WIDTH - filled), '.') + "]";
  char tail[96];
  const long left = std::lround(secondsLeft);
  // Rounded seconds of 60 or more switch to minutes: 125 gives "about 2 min 05 s left".
  if (left >= 60) {
    std::snprintf(tail, sizeof tail, " %lld/%lld %s, about %ld min %02ld s left",
                  static_cast<long long>(done), static_cast<long long>(total), label.c_str(),
                  left / 60, left % 60);
  } else {
    std::snprintf(tail, sizeof tail, " %lld/%lld %s, about %ld s left",
                  static_cast<long long>(done), static_cast<long long>(total), label.c_str(), left);
  }
  return "quenor: " + bar + tail;
}

ProgressBar::ProgressBar(std::string label, bool force)
    : label_(std::move(label)), enabled_(force || isatty(STDERR_FILENO) == 1),
      start_(Clock::now()), lastDraw_(start_) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::int64_t done, std::int64_t total) {
  // done <= 0 returns here, so the division in the estimate below never divides by zero.
  if (!enabled_ || total <= 0 || done <= 0) return;
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < SHOW_AFTER_S) return;
  // The throttle is skipped when done reaches total, so the full bar is always drawn.
  if (shown_ && std::chrono::duration<double>(now - lastDraw_).count() < REDRAW_S && done < total)
    return;
  lastDraw_ = now;
  // Linear extrapolation: 10 s elapsed with 25 of 100 done gives 10 × 75 / 25 = 30 s left.
  const double left = elapsed * static_cast<double>(total - done) / static_cast<double>(done);
  const std::string text = progressText(label_, done, total, left);
  // The carriage return goes back to column 1, and the ANSI erase sequence clears leftovers of a
  // longer previous line.
  std::fprintf(stderr, "\r%s\033[K", text.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ProgressBar::finish() {
  std::lock_guard lock(mutex_);
  // A bar that was never drawn leaves nothing to erase.
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace cli

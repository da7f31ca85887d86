#pragma once
// A progress bar with the time left, on standard error, for long work: only
// when standard error is a terminal, and only once the work has gone on for
// a while, so that short runs show nothing.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "context/run_context.hpp"

namespace cli {

class ProgressBar final : public RunProgress {
 public:
  // LABEL names the work ("draws", "sites"). Shown only when standard error
  // is a terminal (or when forced, for tests).
  explicit ProgressBar(std::string label, bool force = false);
  ~ProgressBar() override;
  // DONE of TOTAL units finished; thread-safe.
  void update(std::int64_t done, std::int64_t total);
  void draws(std::int32_t done, std::int32_t total) override { update(done, total); }
  // Clears the bar's line.
  void finish();

 private:
  std::string label_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
  std::mutex mutex_;
};

// The bar's text for a fraction done and an estimate of the seconds left.
std::string progressText(const std::string& label, std::int64_t done, std::int64_t total,
                         double secondsLeft);

}  // namespace cli

#pragma once
// A run that cannot go on ends by throwing layout::RunEnded with its message:
// endsRun checks that a statement ends the run that way, with a message
// matching a regular expression.
//
//   EXPECT_TRUE(endsRun([&] { GEOLOG(run); }, "\\.dat, line 3: "));
#include <gtest/gtest.h>

#include <string>

#include "layout/io.hpp"

namespace testrun {

// Whether MESSAGE, the message a run ended with, matches PATTERN (compiled
// once here rather than in every test file).
::testing::AssertionResult endedMatching(const std::string& message, const std::string& pattern);

template <class Statement>
::testing::AssertionResult endsRun(Statement&& statement, const std::string& pattern) {
  try {
    statement();
  } catch (const layout::RunEnded& end) {
    return endedMatching(end.message, pattern);
  }
  return ::testing::AssertionFailure() << "the run went on (expected an end matching /" << pattern
                                       << "/)";
}

}  // namespace testrun

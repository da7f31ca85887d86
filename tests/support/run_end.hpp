#pragma once
// A run that cannot go on ends by throwing layout::RunEnded with its message:
// endsRun checks that a statement ends the run that way, with a message
// matching a regular expression.
//
//   EXPECT_TRUE(endsRun([&] { GEOLOG(run); }, "\\.dat, line 3: "));
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "layout/io.hpp"

namespace testrun {

template <class Statement>
::testing::AssertionResult endsRun(Statement&& statement, const std::string& pattern) {
  try {
    statement();
  } catch (const layout::RunEnded& end) {
    if (std::regex_search(end.message, std::regex(pattern))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the run ended with \"" << end.message << "\", not matching /" << pattern << "/";
  }
  return ::testing::AssertionFailure() << "the run went on (expected an end matching /" << pattern
                                       << "/)";
}

}  // namespace testrun

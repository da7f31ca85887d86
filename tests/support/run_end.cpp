/*
 * Turns the message of a caught run end into a gtest assertion result, quoting both message and
 * pattern on failure.
 */
#include "run_end.hpp"

#include "text_match.hpp"

namespace testrun {

::testing::AssertionResult endedMatching(const std::string& message, const std::string& pattern) {
  if (testtext::found(message, pattern)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the run ended with \"" << message
                                       << "\", not matching /" << pattern << "/";
}

}  // namespace testrun

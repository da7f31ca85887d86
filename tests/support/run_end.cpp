#include "run_end.hpp"

#include <regex>

namespace testrun {

::testing::AssertionResult endedMatching(const std::string& message, const std::string& pattern) {
  if (std::regex_search(message, std::regex(pattern))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the run ended with \"" << message
                                       << "\", not matching /" << pattern << "/";
}

}  // namespace testrun

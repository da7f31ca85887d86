#pragma once
// Regular expressions (ECMAScript) over a test's text, compiled once here:
// std::regex costs every file that instantiates it seconds of compilation.
#include <string>
#include <vector>

namespace testtext {

// Whether PATTERN matches somewhere in TEXT; with 'lines', ^ and $ also match
// at each line's start and end.
bool found(const std::string& text, const std::string& pattern, bool lines = false);

// Every match of PATTERN in TEXT, in order, each as its groups: [0] the whole
// match, [1] the first group, and so on ("" for a group that took no part).
std::vector<std::vector<std::string>> matches(const std::string& text, const std::string& pattern);

// TEXT with the first match of PATTERN replaced by WITH (where $& stands for
// the match and $1 for its first group).
std::string replaceFirst(const std::string& text, const std::string& pattern, const std::string& with);

}  // namespace testtext

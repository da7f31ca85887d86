/*
 * Thin wrappers so that only this file instantiates std::regex; each call compiles its pattern
 * anew with the ECMAScript grammar.
 */
#include "text_match.hpp"

#include <regex>

namespace testtext {

bool found(const std::string& text, const std::string& pattern, bool lines) {
  const auto flags = lines ? std::regex::ECMAScript | std::regex::multiline : std::regex::ECMAScript;
  return std::regex_search(text, std::regex(pattern, flags));
}

std::vector<std::vector<std::string>> matches(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  std::vector<std::vector<std::string>> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
    std::vector<std::string> groups;
    // Group 0 is the whole match; a group that took no part gives an empty str().
    for (const auto& g : *it) groups.push_back(g.str());
    out.push_back(std::move(groups));
  }
  return out;
}

std::string replaceFirst(const std::string& text, const std::string& pattern, const std::string& with) {
  // format_first_only stops after the first match; text without any match comes back unchanged.
  return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}

}  // namespace testtext

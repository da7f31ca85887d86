#pragma once
// The machine-readable result of one run (format "quenor-result", version 1),
// read only from the run's result value. Its shape is fixed by
// docs/json-schema.json and described in docs/json.md.
#include <nlohmann/json_fwd.hpp>
#include <string>

struct RunResult;

namespace output {

// What the result value does not hold.
struct JsonExtras {
  std::string programVersion;  // "program_version"; empty gives null
};

// The document as a JSON value (keys in the documented order): runJson's
// text parsed, for readers that want the tree.
nlohmann::ordered_json runJsonValue(const RunResult& run, const JsonExtras& extras = {});
// The document as text: indented by two blanks, ending with a line feed.
// Text of the inputs that is not well-formed UTF-8 is read as Latin-1.
std::string runJson(const RunResult& run, const JsonExtras& extras = {});

}  // namespace output

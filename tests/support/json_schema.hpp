// A JSON document checked against docs/json-schema.json by an independent
// validator (Python's jsonschema), when the machine has one.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "scratch_dir.hpp"

namespace testrun {

// Whether /usr/bin/python3 has the jsonschema module.
inline bool schemaValidatorPresent() {
  return std::system("/usr/bin/python3 -c 'import jsonschema' 2>/dev/null") == 0;
}

// Whether TEXT, a JSON document, follows the schema (the validator's reason
// goes to standard error).
inline bool followsTheSchema(const std::string& text) {
  const ScratchDir scratch{"quenor-schema"};
  const std::string path = scratch.path("document.json");
  std::ofstream(path, std::ios::binary) << text;
  const std::string check = "/usr/bin/python3 -c 'import json,sys,jsonschema; "
                            "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])))' " +
                            std::string(QUENOR_SOURCE_DIR) + "/docs/json-schema.json " + path;
  return std::system(check.c_str()) == 0;
}

}  // namespace testrun

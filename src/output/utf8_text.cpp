// The one decoding of input text (shared/input_text.hpp), under the name the
// JSON and summary writers use.
#include "output/utf8_text.hpp"

#include "shared/input_text.hpp"

namespace output {

std::string utf8Text(std::string_view s) { return utf8OrLatin1(s); }

}  // namespace output

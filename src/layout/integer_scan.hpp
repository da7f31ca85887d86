#pragma once
// The one scanner of decimal integers: formatted integer fields, list-directed
// integer values and the tokens of the selection list all read through it.
#include <cstdint>
#include <string_view>

namespace layout {

enum class IntegerScan { Value, NotANumber, TooLarge };

// An optional sign, then decimal digits, the value within 32 bits. In a
// formatted field (field = true) blanks and tabs anywhere are ignored, the
// sign may follow blanks, and a field with neither sign nor digit reads 0;
// elsewhere the text is the sign and digits alone. A sign needs at least
// one digit. The scan stops at the first character that decides: a value
// that grows past 32 bits is TooLarge even when a bad character follows.
IntegerScan scanInteger(std::string_view text, bool field, std::int32_t& v);

}  // namespace layout

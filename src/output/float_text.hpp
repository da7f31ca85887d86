#pragma once
// Single-precision values written as text for the machine-readable outputs.
#include <string>

namespace output {

// The shortest decimal that reads back to x (to nearest, as a float):
// 35.0f gives "35", 5.3f "5.3", 1e-5f "1e-05". Not a number gives "nan",
// the infinities "inf" and "-inf".
std::string floatText(float x);

// The double nearest floatText(x), so that a double-precision writer prints
// it in the same few digits: 5.3f gives 5.3, not 5.300000190734863. Converting
// the result to float gives x back exactly. Non-finite x is returned widened.
double floatDecimal(float x);

}  // namespace output

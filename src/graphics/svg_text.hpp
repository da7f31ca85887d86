#pragma once
// Small pieces of SVG and XHTML text shared by the picture writers: numbers,
// escaping, the deviation colour scale, arrows and the one style sheet.
#include <string>
#include <string_view>
#include <vector>

#include "graphics/stereonet.hpp"

namespace graphics {

// Fixed-point text of v with 'decimals' digits, independent of the locale;
// never "-0".
std::string num(double v, int decimals = 1);
// Text with &, <, >, " and ' replaced by entities.
std::string escapeXml(std::string_view text);

// Colour of a deviation (degrees) on the page's scale: blue at 0, through
// green and amber to dark red at 90 and beyond. "#rrggbb".
std::string deviationColour(double deg);
inline constexpr double kColourScaleMaxDeg = 90.0;

// The principal stresses' names with subscript digits: σ₁, σ₂, σ₃.
inline constexpr const char* kSigma[3] = {"\xcf\x83\xe2\x82\x81", "\xcf\x83\xe2\x82\x82",
                                          "\xcf\x83\xe2\x82\x83"};

// Path text of an arrow from 'tail' to 'head' (screen units) with a filled
// head of the given length: "M tail L head M barb1 L head L barb2 Z".
std::string arrowPath(P2 tail, P2 head, double headLength);
// Path text of a half-arrow (one barb, on the left of the direction of
// travel when 'left', else on the right).
std::string halfArrowPath(P2 tail, P2 head, double headLength, bool left);
// "x1,y1 x2,y2 ..." for a polyline.
std::string pointsText(const std::vector<P2>& points);

// The style sheet of the pictures and of the page (one block).
const std::string& pictureCss();

}  // namespace graphics

#pragma once
// Small pieces of SVG and XHTML text shared by the picture writers: numbers,
// escaping, the deviation colour scale, arrows and the one style sheet.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/stereonet.hpp"

namespace graphics {

// Fixed-point text of v with 'decimals' digits, independent of the locale;
// never "-0".
std::string num(double v, int decimals = 1);
// The same text appended to OUT: paths and point lists built in one buffer.
void appendNum(std::string& out, double v, int decimals = 1);
// Text of the inputs (any bytes: titles, labels, file names, messages) as
// XML and HTML character data or attribute value: decoded as utf8OrLatin1
// does (shared/input_text.hpp), &, <, >, " and ' as entities, and what XML
// forbids or a reader could not see written as visible text: C0 controls
// other than tab and line feed, DEL and the C1 controls as "\xNN" (ESC is
// "\x1B"), U+FFFE and U+FFFF as U+FFFD. The result is always well-formed
// UTF-8 and well-formed XML text.
std::string escapeXml(std::string_view text);

// Link to the file NAME beside the page, whatever its bytes: "./" and NAME
// percent-encoded byte by byte except for the unreserved characters of URLs
// (A-Z a-z 0-9 - . _ ~) and '/'. Always a relative path: "a#1.html" gives
// "./a%231.html", "javascript:x.html" "./javascript%3Ax.html", which no
// browser reads as a scheme.
std::string relativeLink(std::string_view name);

// The bootstrap resamples whose axes the nets draw: every one up to
// kDrawnResamples, otherwise kDrawnResamples of them evenly spaced in their
// order (index floor(i count / kDrawnResamples)), the same ones on every run.
// Ten thousand resamples would put 30 000 dots in each net, megabytes of
// page that show the cloud no better than a thousand resamples do.
inline constexpr std::size_t kDrawnResamples = 1000;
std::vector<std::size_t> drawnResamples(std::size_t count);
// How many of COUNT resamples are drawn, in words: "all 50 resamples",
// "1000 of 100000 resamples", "1 resample".
std::string resamplesText(std::size_t count);

// Colour of a deviation (degrees) on the page's scale, viridis-like and
// falling in lightness: light yellow-green at 0, through teal and blue to
// dark violet at 90 and beyond. "#rrggbb".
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
// The same text appended to OUT.
void appendPoints(std::string& out, const std::vector<P2>& points);

// The style sheet of the pictures and of the page (one block).
const std::string& pictureCss();

}  // namespace graphics

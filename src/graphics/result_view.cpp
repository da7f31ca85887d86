/*
 * Turns a run's result into the double-valued views the pictures draw. blockView converts the
 * findings' tensor, and dataView pairs each datum with its finding and phase. setColours caches
 * each datum's deviation colour, which deviationColourOf then reuses. keptThreshold bounds the
 * kept deviations, and lineText formats a line.
 */
#include "graphics/result_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/svg_text.hpp"
#include "shared/lower_hemisphere.hpp"

namespace graphics {

namespace {

TensorView blockView(const TensorBlock& b) {
  TensorView t;
  for (std::size_t k = 0; k < 3; ++k) {
    t.values[k] = b.sigma[k].value;
    t.axes[k] = unit({b.axes[k][0], b.axes[k][1], b.axes[k][2]});
    // An upward axis is negated so every axis points down, while the lines keep the result's own
    // azimuth and plunge.
    if (t.axes[k].z > 0) t.axes[k] = {-t.axes[k].x, -t.axes[k].y, -t.axes[k].z};
    t.lines[k] = {b.sigma[k].azimuth, b.sigma[k].plunge};
  }
  t.R = b.R;
  return t;
}

}  // namespace

std::optional<TensorView> answerTensor(const RunResult& r) {
  if (!r.findings) return std::nullopt;
  return blockView(r.findings->tensor);
}

std::vector<DatumView> dataView(const RunResult& r) {
  std::vector<DatumView> v;
  v.reserve(r.data.size());
  // A run without an answer: the data as read, none fitted or left out.
  static const DatumFinding unfitted{0.0, 0, true};
  for (std::size_t i = 0; i < r.data.size(); ++i) {
    const DatumResult& d = r.data[i];
    // A run without findings, or a datum beyond their list, takes the unfitted finding: deviation
    // 0, rank 0, kept.
    const DatumFinding& f = r.findings && i < r.findings->data.size() ? r.findings->data[i] : unfitted;
    DatumView w;
    w.number = d.number;
    w.normal = {d.normal[0], d.normal[1], d.normal[2]};
    w.slip = {d.slip[0], d.slip[1], d.slip[2]};
    w.deviationDeg = f.deviation / kDeg;
    w.rank = f.rank;
    w.kept = f.kept;
    w.mohr = {f.mohrNormal, f.mohrShear};
    w.slipTendency = f.slipTendency;
    w.dilationTendency = f.dilationTendency;
    w.p = {f.pAzimuth, f.pPlunge};
    w.t = {f.tAzimuth, f.tPlunge};
    w.weight = d.weight;
    w.senseKnown = d.senseKnown;
    // Phase stays -1 without a separation, and a datum beyond phaseOf counts as an outlier, 0.
    if (r.phases) w.phase = i < r.phases->phaseOf.size() ? r.phases->phaseOf[i] : 0;
    v.push_back(w);
  }
  return v;
}

void setColours(std::vector<DatumView>& data) {
  for (DatumView& d : data) {
    const std::string c = deviationColour(d.deviationDeg);
    // Copies seven characters with no terminator, so an unset array is told by its zero first
    // byte.
    std::copy_n(c.begin(), d.colour.size(), d.colour.begin());
  }
}

std::string deviationColourOf(const DatumView& d) {
  if (d.colour[0] == 0) return deviationColour(d.deviationDeg);
  return std::string(d.colour.data(), d.colour.size());
}

bool weighted(const RunResult& r) {
  for (const DatumResult& d : r.data)
    if (d.weight != 1) return true;
  return false;
}

bool someSenseUnknown(const RunResult& r) {
  for (const DatumResult& d : r.data)
    if (!d.senseKnown) return true;
  return false;
}

KeptThreshold keptThreshold(const RunResult& r) { return keptThreshold(dataView(r)); }

KeptThreshold keptThreshold(const std::vector<DatumView>& data) {
  KeptThreshold t;
  for (const DatumView& d : data) {
    auto& side = d.kept ? t.largestKept : t.smallestLeftOut;
    // Each side keeps its extreme, so kept 3 and 7 with left-out 12 and 9 give 7 and 9.
    if (!side || (d.kept ? d.deviationDeg > *side : d.deviationDeg < *side)) side = d.deviationDeg;
  }
  return t;
}

namespace {

// The text of lineText() in TEXT (room for 48 bytes); returns its length.
std::size_t lineChars(double azimuth, double plunge, char* text) {
  toLowerHemisphere(azimuth, plunge);
  long a = roundedHalfAway(azimuth), p = roundedHalfAway(plunge);
  // Rounding can lift 359.6 to 360, which is folded to 0.
  if (a >= 360) a -= 360;
  // Ordinary values are written digit by digit, so 250.4 and 81.6 give "250/82"; any others go
  // through snprintf.
  if (a >= 0 && a < 1000 && p >= 0 && p < 100) {
    text[0] = static_cast<char>('0' + a / 100);
    text[1] = static_cast<char>('0' + a / 10 % 10);
    text[2] = static_cast<char>('0' + a % 10);
    text[3] = '/';
    text[4] = static_cast<char>('0' + p / 10);
    text[5] = static_cast<char>('0' + p % 10);
    return 6;
  }
  const int n = std::snprintf(text, 48, "%03ld/%02ld", a, p);
  // snprintf reports the length it wanted, or a negative count on error, so the result is clamped
  // to the buffer.
  return static_cast<std::size_t>(std::clamp(n, 0, 47));
}

}  // namespace

std::string lineText(double azimuth, double plunge) {
  char text[48];
  return std::string(text, lineChars(azimuth, plunge, text));
}

void appendLineText(TextOut& out, double azimuth, double plunge) {
  char text[48];
  out << std::string_view(text, lineChars(azimuth, plunge, text));
}

}  // namespace graphics

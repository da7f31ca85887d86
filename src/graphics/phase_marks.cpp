/*
 * Colours, classes and marks that tell a datum's stress phase. A phase below 0 means the site has
 * no separation: the datum keeps its deviation colour and its kept or left-out look. Otherwise 0
 * marks an outlier, drawn hollow and grey, and each positive id takes a fixed colour.
 * phaseAxesMarks draws each phase's principal axes as small stars on a net. phaseKey writes the
 * legend and advances y for whatever the caller draws next.
 */
#include "graphics/phase_marks.hpp"

#include <cmath>
#include <vector>

#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

// The look of the phases' marks, held on the marks themselves so that the
// styling of the pictures of a site without phases stays as it was.
const std::string kStarLook = " stroke=\"#111\" stroke-width=\"0.9\" stroke-linejoin=\"round\"";
// The white stroke is painted under the fill, so the digits stay readable over the lines of the
// net.
const std::string kLabelLook =
    " font-size=\"10\" font-weight=\"bold\" stroke=\"#fff\" stroke-width=\"2.5\" paint-order=\"stroke\"";

}  // namespace

std::string phaseColour(int id) {
  static const char* const colours[] = {"#aa3377", "#33bbee", "#009988", "#ccbb44"};
  // Ids of 0 and below take grey; ids past 4 wrap, so 5 takes the first colour because (5 - 1) % 4
  // = 0.
  if (id <= 0) return "#9a9a9a";
  return colours[static_cast<std::size_t>(id - 1) % 4];
}

std::string phaseClass(const DatumView& d) {
  // The leading space lets the result be appended straight onto an existing class list.
  if (d.phase < 0) return "";
  return d.phase == 0 ? " phase-none" : " phase" + std::to_string(d.phase);
}

std::string datumColour(const DatumView& d) {
  return d.phase < 0 ? deviationColourOf(d) : phaseColour(d.phase);
}

// Without phases a datum is hollow when left out; with phases, when it is an outlier.
bool drawnOut(const DatumView& d) { return d.phase < 0 ? !d.kept : d.phase == 0; }

std::string phaseAxesMarks(const Net& n, const PhaseSeparation& p, bool small) {
  std::string s = "<g class=\"phase-axes\">\n";
  for (const StressPhase& ph : p.phases) {
    const std::string id = std::to_string(ph.id), c = phaseColour(ph.id);
    for (int k = 0; k < 3; ++k) {
      const auto& b = ph.tensor.sigma[k];
      V3 v = lineVector(b.azimuth, b.plunge);
      // An axis pointing up is flipped to its opposite, the same line with z not above 0, before
      // it is projected.
      if (v.z > 0) v = {-v.x, -v.y, -v.z};
      const P2 at = n.at(projectVector(v));
      s += "<g class=\"phase-axis phase" + id + "\" data-phase=\"" + id + "\" data-axis=\"" +
           std::to_string(k + 1) + "\"><title>phase " + id + ", " + kSigma[k] + " " +
           lineText(b.azimuth, b.plunge) + "</title><path fill=\"" + c + "\"" + kStarLook + " d=\"" +
           starPath(at, 5 - k, small ? 4.5 : 8, small ? 2 : 3.2) + "\"/>";
      if (!small) {
        s += "<text class=\"phase-axis-label\"" + kLabelLook + " x=\"" + num(at.x + 7) + "\" y=\"" + num(at.y + 12) + "\">" +
             std::to_string(k + 1) + "</text>";
      }
      s += "</g>\n";
    }
  }
  return s + "</g>\n";
}

// Dereferences r.phases, so the run must hold a phase separation. The heading is at y, then 18 px
// down to the first entry and 17 px for each entry after it.
std::string phaseKey(double x, double& y, const RunResult& r, bool withPole) {
  const PhaseSeparation& p = *r.phases;
  int outliers = 0;
  // Counts only as far as both phaseOf and the data reach; each entry equal to 0 is one outlier.
  for (std::size_t i = 0; i < p.phaseOf.size() && i < r.data.size(); ++i) outliers += p.phaseOf[i] == 0;
  std::string s = "<g class=\"phase-key\">\n<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y) +
                  "\">Stress phases (colour)</text>\n";
  y += 18;
  for (const StressPhase& ph : p.phases) {
    const std::string id = std::to_string(ph.id), c = phaseColour(ph.id);
    s += "<g class=\"phase-entry phase" + id + "\" data-phase=\"" + id + "\"><path class=\"kphase\" fill=\"none\" stroke-width=\"2.5\" stroke-linecap=\"round\" stroke=\"" + c +
         "\" d=\"M" + num(x) + "," + num(y - 4) + "h14\"/><path fill=\"" + c + "\" class=\"kphase-axis\"" + kStarLook + " d=\"" +
         starPath({x + 24, y - 4}, 5, 6, 2.4) + "\"/><text class=\"small\" x=\"" + num(x + 36) + "\" y=\"" +
         num(y) + "\">phase " + id + ", " + std::to_string(ph.members) + (ph.members == 1 ? " datum" : " data") +
         "</text></g>\n";
    y += 17;
  }
  const std::string grey = phaseColour(0);
  const P2 c{x + 7, y - 4};
  const std::string cross = "M" + num(c.x - 3) + "," + num(c.y - 3) + "l6,6m0,-6l-6,6";
  s += "<g class=\"phase-entry phase-none\">";
  // withPole picks the outlier mark of the poles' net (a hollow pole with a cross) or of the
  // planes' net (a hollow slip arrow with a cross).
  if (withPole) {
    s += "<circle class=\"kpole\" fill=\"#fff\" stroke=\"" + grey + "\" cx=\"" + num(c.x) + "\" cy=\"" + num(c.y) +
         "\" r=\"3.6\"/><path class=\"pole-cross\" stroke=\"" + grey + "\" d=\"" + cross + "\"/>";
  } else {
    s += "<path class=\"kslip\" stroke=\"" + grey + "\" fill=\"#fff\" d=\"" +
         arrowPath({c.x, c.y}, {c.x + 20, c.y}, 7) + cross + "\"/>";
  }
  s += "<text class=\"small\" x=\"" + num(x + 36) + "\" y=\"" + num(y) + "\">outliers, " +
       std::to_string(outliers) + (outliers == 1 ? " datum" : " data") + "</text></g>\n";
  y += 17;
  s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y) +
       "\">small stars: each phase's axes</text>\n</g>\n";
  // Leaves y 6 px below the last line of the key.
  y += 6;
  return s;
}

}  // namespace graphics

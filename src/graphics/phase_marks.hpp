#pragma once
// The stress phases of a separated site on the pictures: each datum drawn in
// its phase's colour (class "phaseN"), the outliers of the separation in
// grey (class "phase-none") with the mark of a datum left out, each phase's
// principal axes as small stars in its colour, and the key naming the phases.
// Without a separation the data keep the deviation scale.
#include <string>

#include "graphics/net_marks.hpp"
#include "graphics/result_view.hpp"
#include "shared/run_result.hpp"

namespace graphics {

// Colour of phase ID (1, 2, ...): four colours told apart with any colour
// vision, none of them on the deviation scale nor the colour of one of the
// answer's axes, taken again from the first beyond four phases; grey for 0,
// the outliers.
std::string phaseColour(int id);
// " phaseN" or " phase-none" (to append to a class list); "" without phases.
std::string phaseClass(const DatumView& d);
// The colour a datum is drawn in: its phase's, or its deviation's.
std::string datumColour(const DatumView& d);
// Whether a datum takes the mark of one left out: an outlier of the
// separation when the site was separated, otherwise a datum left out of the
// kept best.
bool drawnOut(const DatumView& d);
// Each phase's principal axes: stars of 5, 4 and 3 branches smaller than
// the answer's and drawn over them, in the phase's colour, numbered 1, 2, 3,
// titled with the phase.
std::string phaseAxesMarks(const Net& n, const PhaseSeparation& p, bool small);
// Key of the phases at (x, y): a stroke of each phase's colour with its id
// and members, then the outliers; moves y below it. WITHPOLE: the outlier
// key as a hollow pole with a cross, else as an arrow with a cross.
std::string phaseKey(double x, double& y, const RunResult& r, bool withPole);

}  // namespace graphics

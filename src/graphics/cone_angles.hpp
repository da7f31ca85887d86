#pragma once
// The confidence cones the nets draw about the answer's axes: which
// half-angles, at which levels, and where they come from.
#include <array>
#include <string>

#include "graphics/page_options.hpp"
#include "shared/run_result.hpp"

namespace graphics {

struct ConeAngles {
  std::array<double, 3> cone68{}, cone95{};  // degrees; 0: none at that level
  std::string source;  // "bootstrap", "linearised", "calibrated errors"; empty: no cones
};

// The one place that picks the cones: the answer's confidence (the
// bootstrap's percentile cones when one ran, else the linearised ones) when
// the findings hold it; else the bootstrap of the options (68 %, and 95 %
// from the run's bootstrap summary); else the calibrated errors (68 % only).
// A cone of 90 degrees or more, or an unbounded one, tells nothing of where
// the axis lies: it is returned as it is, and the nets leave it out.
ConeAngles coneAngles(const RunResult& r, const PlotOptions& o);

// Whether a cone of that half-angle says where the axis lies and is drawn.
inline bool drawnCone(double deg) { return deg > 0 && deg < 90; }

}  // namespace graphics

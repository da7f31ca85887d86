/*
 * Picks the half-angles of the confidence cones from the first source present: the findings'
 * confidence, then the options' bootstrap, then the calibrated errors. With none of them, all
 * angles stay 0 and the source stays empty.
 */
#include "graphics/cone_angles.hpp"

namespace graphics {

ConeAngles coneAngles(const RunResult& r, const PlotOptions& o) {
  ConeAngles c;
  if (r.findings && r.findings->confidence) {
    const Confidence& f = *r.findings->confidence;
    for (std::size_t k = 0; k < 3; ++k) {
      c.cone68[k] = f.cone68Deg[k];
      c.cone95[k] = f.cone95Deg[k];
    }
    c.source = f.method;
  } else if (o.bootstrap) {
    c.cone68 = o.bootstrap->coneDeg;
    // Under the options' bootstrap, the 95 % cones come only from the run's bootstrap summary and
    // stay 0 without it.
    if (r.bootstrap) {
      for (std::size_t k = 0; k < 3; ++k) c.cone95[k] = r.bootstrap->cone95Deg[k];
    }
    c.source = "bootstrap";
  } else if (o.calibrated) {
    c.cone68 = o.calibrated->axisDeg;
    c.source = "calibrated errors";
  }
  return c;
}

}  // namespace graphics

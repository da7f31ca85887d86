#pragma once
// What the graphical report takes beside the run's result: values computed
// elsewhere (regime, SHmax, calibrated errors, bootstrap) and the choices of
// one picture. Every field is optional; an absent value is shown as a dash
// or not drawn.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "graphics/stereonet.hpp"

struct RunResult;

namespace graphics {

// Calibrated confidence of the answer: half-angles of the cones about
// sigma 1, 2, 3 (degrees) and the error on R, at a stated level.
struct CalibratedErrors {
  std::array<double, 3> axisDeg{};
  double R = 0;
  std::string level;  // e.g. "95 %"
};

// Bootstrap of the data: the axes of every resample and the summary.
struct BootstrapResult {
  std::vector<std::array<Line, 3>> samples;  // sigma 1, 2, 3 of each resample
  std::array<double, 3> coneDeg{};           // confidence cone half-angles
  double Rlow = 0, Rhigh = 0;                // interval of R
  std::string level;                         // e.g. "95 %"
};

// Above this many data the planes' net draws its great circles thin and
// light, its arrows smaller, and the page shows the poles' net first.
inline constexpr std::size_t kDenseNet = 60;

// Friction coefficient of the Mohr diagram's friction line unless --friction.
inline constexpr double kDefaultFriction = 0.6;

// Which of the two nets of the data the page shows (--plot): the planes with
// their slip, the poles with their tangent lineations, or both.
enum class NetChoice { Both, Planes, Poles };

struct PageExtras {
  std::string date;     // written as given (tests pass a fixed one)
  std::string program;  // e.g. "quenor 1.0"; empty: not shown
  std::optional<std::string> regime;  // spelt out: "normal", "strike-slip", ...
  std::optional<double> shmax;        // azimuth of SHmax, degrees [0, 180); absent: dash
  std::string shmaxNote;  // why SHmax is undetermined, when it is
  std::optional<CalibratedErrors> calibrated;
  std::optional<BootstrapResult> bootstrap;
  double friction = kDefaultFriction;
  NetChoice nets = NetChoice::Both;
};

struct PlotOptions {
  std::optional<double> shmax;               // drawn as two arrows at the primitive
  const BootstrapResult* bootstrap = nullptr;  // axes drawn as small dots, cones as curves
  const CalibratedErrors* calibrated = nullptr;  // without a bootstrap: cones of the calibrated errors, of
                                               // drawnResamples() (svg_text.hpp)
  bool small = false;  // thumbnail: no grid, legend or labels
  double friction = kDefaultFriction;  // Mohr: slope of the friction line; 0: none
};

PlotOptions plotOptions(const PageExtras& extras);

// One site of a batch, for the index page.
struct SiteRow {
  std::string name;   // site name as the batch lists it
  std::string href;   // file name of the site's page beside the index, as on disk (any
                      // bytes; the link is encoded: relativeLink); empty: no link
  const RunResult* result = nullptr;  // not owned; null when the site did not run
  std::optional<std::string> regime;
  std::optional<double> shmax;
  // A failed site: what its run kept beside the index (REPORT.failed,
  // NAME.html.failed), file names as on disk, each linked after the error.
  std::vector<std::string> failedFiles = {};
};

}  // namespace graphics

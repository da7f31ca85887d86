#pragma once
// The pictures of the graphical report, one function each. Each returns one
// <svg> element (class "pic", with xmlns, width, height and viewBox) that
// reads only the run's result and the options; the styling is the one block
// of pictureCss(), which the page holds in its head and standaloneSvg() puts
// inside a standalone file. Every mark standing for a datum carries
// data-datum="N", N its datum number.
#include <array>
#include <string>

#include "graphics/page_options.hpp"
#include "shared/run_result.hpp"

namespace graphics {

// Equal-area lower-hemisphere net: each datum's plane as a great circle
// (class "gc") and its hanging-wall slip as an arrow on it (class "slip"),
// coloured by deviation, the data left out of the kept best lighter; the
// principal axes as 5-, 4- and 3-branch stars (class "axis"); SHmax and the
// bootstrap axes when given; a legend and colour bar unless small.
std::string stereonetSvg(const RunResult& r, const PlotOptions& o = {});

// Tangent-lineation net: each datum's pole (class "pole") with the direction
// in which its hanging-wall slip carries the pole (class "tl").
std::string tangentLineationSvg(const RunResult& r, const PlotOptions& o = {});

// Normalised Mohr diagram: the three circles and each datum as a numbered
// point (class "mp"), the kept best filled, the others hollow.
std::string mohrSvg(const RunResult& r, const PlotOptions& o = {});

// Histograms of the deviations: one box per datum in 5-degree classes
// (class "box"), and bars in the report's classes, with counts and the
// kept-best threshold.
std::string histogramSvg(const RunResult& r, const PlotOptions& o = {});

// Rose diagram of the fault strikes (class "petal", data-count): 10-degree
// petals drawn at both ends of each strike line, area as the count; when the
// data carry weights, area as the summed weight (data-weight), the picture
// titled "weighted".
inline constexpr int kRosePetals = 18;
std::string roseSvg(const RunResult& r, const PlotOptions& o = {});
// Strike of the plane of normal N (the direction of z x n), [0, 180) degrees.
double strikeOf(const V3& normal);
// Data in each petal, petal k holding the strikes from 10k to 10k + 10 degrees.
std::array<int, kRosePetals> strikeCounts(const RunResult& r);
// The same petals' summed weights (each datum's DatumResult::weight).
std::array<double, kRosePetals> strikeWeights(const RunResult& r);

// Right dihedra (right_dihedra.hpp): the share of the data whose
// compressional dihedra hold each direction, shaded in steps of 10 %, with
// each datum's P (class "p-axis") and T (class "t-axis") axes and the
// answer's axes.
std::string rightDihedraSvg(const RunResult& r, const PlotOptions& o = {});

}  // namespace graphics

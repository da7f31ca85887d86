#pragma once
// The numbers of a run's result that the pictures draw, in double: the
// answer's principal values and axes (the findings of the run), and each
// datum's vectors and its deviation, rank and kept flag under the answer.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "graphics/mohr.hpp"
#include "graphics/stereonet.hpp"
#include "shared/run_result.hpp"

namespace graphics {

struct TensorView {
  std::array<double, 3> values{};  // sigma 1, 2, 3
  std::array<V3, 3> axes{};        // unit, downward
  std::array<Line, 3> lines{};     // azimuth and plunge as the result gives them
  double R = 0;
};

// The answer of the run (its findings); absent when the run has none.
std::optional<TensorView> answerTensor(const RunResult& r);

struct DatumView {
  int number = 0;
  V3 normal, slip;
  double deviationDeg = 0;  // under the answer
  int rank = 0;
  bool kept = false;
  MohrPoint mohr;  // on the answer's Mohr diagram
  double slipTendency = 0, dilationTendency = 0;  // under the answer
  Line p, t;  // the datum's own P and T axes
  // Its stress phase's id, 0 for an outlier of the separation; -1 when the
  // site was not separated into phases.
  int phase = -1;
  // The datum's weight (1 without weights), and false for a striation whose
  // sense of slip is unknown: a line, either way along it.
  double weight = 1;
  bool senseKnown = true;
  // deviationColour(deviationDeg), "#rrggbb", once setColours() has set it
  // (the pictures of a page share it); empty before.
  std::array<char, 7> colour{};
};
std::vector<DatumView> dataView(const RunResult& r);
// Sets each datum's colour.
void setColours(std::vector<DatumView>& data);
// The datum's deviation colour: the one set, else computed.
std::string deviationColourOf(const DatumView& d);
// Whether the data carry weights: any weight other than 1.
bool weighted(const RunResult& r);
// Whether some datum's sense of slip is unknown.
bool someSenseUnknown(const RunResult& r);

// Deviation bounds of the kept best: the largest kept deviation and the
// smallest left out (degrees); absent when no datum is on that side.
struct KeptThreshold {
  std::optional<double> largestKept, smallestLeftOut;
};
KeptThreshold keptThreshold(const RunResult& r);
// The same of the data's view.
KeptThreshold keptThreshold(const std::vector<DatumView>& data);

// "250/82" style text of a line, whole degrees, azimuth on three digits.
std::string lineText(double azimuth, double plunge);
class TextOut;
// The same text written to OUT.
void appendLineText(TextOut& out, double azimuth, double plunge);

}  // namespace graphics

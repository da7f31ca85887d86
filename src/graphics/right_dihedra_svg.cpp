// The right dihedra of the data, shaded by share, with each datum's P and T
// axes and the answer's principal axes.
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/net_marks.hpp"
#include "graphics/pictures.hpp"
#include "graphics/right_dihedra.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

// Greys of the ten classes of share, 0-10 % white to 90-100 % near black,
// falling in lightness.
const char* const kShade[10] = {"#ffffff", "#ececec", "#d9d9d9", "#c4c4c4", "#adadad",
                                "#969696", "#7d7d7d", "#636363", "#474747", "#2b2b2b"};

int shareClass(double share) { return std::clamp(static_cast<int>(std::floor(share * 10)), 0, 9); }

}  // namespace

std::string rightDihedraSvg(const RunResult& r, const PlotOptions& o) {
  const Size size = sizeOf(o);
  const Net& n = size.net;
  const auto data = dataView(r);
  const int cells = o.small ? 40 : 90;
  const DihedraGrid g = rightDihedra(data, cells);
  const double cell = 2 * n.R / cells;

  // Runs of one class along each row, one rectangle each, cut to the chord
  // of the primitive at the row's middle; a white ring outside the
  // primitive hides what is left of the cells' corners.
  std::string s = "<g class=\"dihedra\">";
  for (int i = 0; i < cells; ++i) {
    const double yc = g.centre(i, 0).y;
    const double half = std::sqrt(std::max(0.0, 1 - yc * yc)) * n.R;
    for (int j = 0; j < cells;) {
      if (g.at(i, j) < 0) {
        ++j;
        continue;
      }
      const int c = shareClass(g.at(i, j));
      int k = j + 1;
      while (k < cells && g.at(i, k) >= 0 && shareClass(g.at(i, k)) == c) ++k;
      if (c > 0) {
        const double x0 = std::max(n.cx - n.R + j * cell, n.cx - half);
        const double x1 = std::min(n.cx - n.R + k * cell, n.cx + half);
        s += "<rect x=\"" + num(x0, 2) + "\" y=\"" + num(n.cy - n.R + i * cell, 2) + "\" width=\"" +
             num(x1 - x0 + 0.3, 2) + "\" height=\"" + num(cell + 0.6, 2) + "\" fill=\"" + kShade[c] + "\"/>";
      }
      j = k;
    }
  }
  s += "</g>\n<circle class=\"mask\" cx=\"" + num(n.cx) + "\" cy=\"" + num(n.cy) + "\" r=\"" + num(n.R + 6) +
       "\"/>\n";
  s += frame(n, false, o.small, {});

  // P: a black disc ringed white; T: a white disc ringed black.
  std::string marks;
  const double rad = o.small ? 1.6 : 3;
  for (const DatumView& d : data) {
    const std::string id = std::to_string(d.number);
    const P2 p = n.at(projectLine(d.p.trend, d.p.plunge));
    const P2 t = n.at(projectLine(d.t.trend, d.t.plunge));
    marks += "<circle class=\"p-axis\" data-datum=\"" + id + "\" cx=\"" + num(p.x) + "\" cy=\"" + num(p.y) +
             "\" r=\"" + num(rad) + "\"/><circle class=\"t-axis\" data-datum=\"" + id + "\" cx=\"" + num(t.x) +
             "\" cy=\"" + num(t.y) + "\" r=\"" + num(rad) + "\"/>\n";
  }
  s += marks;
  const auto tensor = answerTensor(r);
  if (tensor) s += axesMarks(n, *tensor, o.small, {});
  if (o.small) return svgOpen(size, "right-dihedra") + s + "</svg>\n";

  const double x = 470;
  double y = 30;
  if (tensor) s += axesLegend(x, y, *tensor);
  y += 8;
  s += "<circle class=\"p-axis\" cx=\"" + num(x + 5) + "\" cy=\"" + num(y - 4) + "\" r=\"3.5\"/><text class=\"small\" x=\"" +
       num(x + 16) + "\" y=\"" + num(y) + "\">P axis of a datum</text>\n";
  y += 18;
  s += "<circle class=\"t-axis\" cx=\"" + num(x + 5) + "\" cy=\"" + num(y - 4) + "\" r=\"3.5\"/><text class=\"small\" x=\"" +
       num(x + 16) + "\" y=\"" + num(y) + "\">T axis of a datum</text>\n";
  y += 30;
  s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y) + "\">Data whose compressional</text>\n";
  s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y + 14) + "\">dihedra hold the direction</text>\n";
  y += 30;
  for (int c = 9; c >= 0; --c) {
    s += "<rect class=\"frame-thin\" x=\"" + num(x) + "\" y=\"" + num(y - 10) + "\" width=\"18\" height=\"13\" fill=\"" +
         kShade[c] + "\"/><text class=\"small\" x=\"" + num(x + 26) + "\" y=\"" + num(y) + "\">" +
         std::to_string(10 * c) + " to " + std::to_string(10 * c + 10) + " %</text>\n";
    y += 15;
  }
  Size full = size;
  full.height = std::max(size.height, y + 16);
  return svgOpen(full, "right-dihedra") + s + "<text class=\"small\" x=\"10\" y=\"" + num(full.height - 10) +
         "\">Right dihedra, equal area, lower hemisphere, n = " + std::to_string(data.size()) + "</text>\n</svg>\n";
}

}  // namespace graphics

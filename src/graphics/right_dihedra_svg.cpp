// The right dihedra of the data, shaded by share, with each datum's P and T
// axes and the answer's principal axes.
#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <cmath>
#include <string>
#include <vector>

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

// Path text of segments joined end to end where they meet (a dashed line
// keeps its pattern only along one subpath): points as written, to 0.1 px.
std::string joinedPath(const Net& n, const std::vector<std::array<P2, 2>>& segments) {
  // Each distinct point text once, by number; each segment's two ends as
  // those numbers; the segments at each point in the order they came.
  std::vector<std::string> texts;
  std::unordered_map<std::string, std::size_t> numberOf;
  std::vector<std::array<std::size_t, 2>> ends;
  std::vector<std::vector<std::size_t>> at;
  const auto number = [&](P2 p) {
    const P2 q = n.at(p);
    std::string t;
    appendNum(t, q.x, 1);
    t += ',';
    appendNum(t, q.y, 1);
    const auto [it, added] = numberOf.emplace(t, texts.size());
    if (added) {
      texts.push_back(std::move(t));
      at.emplace_back();
    }
    return it->second;
  };
  ends.reserve(segments.size());
  for (const auto& seg : segments) {
    const std::size_t a = number(seg[0]), b = number(seg[1]);
    if (a == b) continue;
    ends.push_back({a, b});
    at[a].push_back(ends.size() - 1);
    at[b].push_back(ends.size() - 1);
  }
  std::vector<bool> used(ends.size(), false);
  // The next unused segment at point P, and its other end.
  auto next = [&](std::size_t p, std::size_t& other) {
    for (const std::size_t k : at[p]) {
      if (used[k]) continue;
      used[k] = true;
      other = ends[k][0] == p ? ends[k][1] : ends[k][0];
      return true;
    }
    return false;
  };
  std::string d;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    if (used[k]) continue;
    used[k] = true;
    // Grow the line both ways from this segment.
    std::deque<std::size_t> line = {ends[k][0], ends[k][1]};
    std::size_t p = 0;
    while (next(line.back(), p)) line.push_back(p);
    while (next(line.front(), p)) line.push_front(p);
    d += 'M';
    d += texts[line[0]];
    for (std::size_t i = 1; i < line.size(); ++i) {
      d += i == 1 ? 'L' : ' ';
      d += texts[line[i]];
    }
  }
  return d;
}

}  // namespace

std::string rightDihedraSvg(const RunResult& r, const PlotOptions& o) {
  const Size size = sizeOf(o);
  const Net& n = size.net;
  // A datum whose sense of slip is unknown has no compressional dihedra:
  // it is left out, its P and T not drawn.
  std::vector<DatumView> data = dataView(r);
  const std::size_t all = data.size();
  std::erase_if(data, [](const DatumView& d) { return !d.senseKnown; });
  const int cells = o.small ? 40 : 90;
  const DihedraGrid g = rightDihedra(data, cells);
  const double cell = 2 * n.R / cells;

  // Layers of the classes from the lightest up, each the region of that
  // class or a darker one, one path a layer: no seam between rows or runs,
  // and any edge of a layer shows the next lighter one beneath. Runs are
  // cut to the chord of the primitive at the row's middle; a white ring
  // outside the primitive hides what is left of the cells' corners.
  std::string s = "<g class=\"dihedra\">";
  // Each cell's class, once; -1 outside the primitive.
  std::vector<int> classOf(static_cast<std::size_t>(cells * cells), -1);
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j)
      if (g.at(i, j) >= 0) classOf[static_cast<std::size_t>(i * cells + j)] = shareClass(g.at(i, j));
  const auto classAt = [&](int i, int j) { return classOf[static_cast<std::size_t>(i * cells + j)]; };
  for (int c = 1; c < 10; ++c) {
    std::string d;
    for (int i = 0; i < cells; ++i) {
      const double yc = g.centre(i, 0).y;
      const double half = std::sqrt(std::max(0.0, 1 - yc * yc)) * n.R;
      for (int j = 0; j < cells;) {
        if (classAt(i, j) < c) {
          ++j;
          continue;
        }
        int k = j + 1;
        while (k < cells && classAt(i, k) >= c) ++k;
        const double x0 = std::max(n.cx - n.R + j * cell, n.cx - half);
        const double x1 = std::min(n.cx - n.R + k * cell, n.cx + half);
        d += 'M';
        appendNum(d, x0, 1);
        d += ',';
        appendNum(d, n.cy - n.R + i * cell, 1);
        d += 'h';
        appendNum(d, x1 - x0 + 0.2, 1);
        d += 'v';
        appendNum(d, cell + 0.2, 1);
        d += 'h';
        appendNum(d, -(x1 - x0 + 0.2), 1);
        d += 'z';
        j = k;
      }
    }
    if (!d.empty()) {
      s += "<path fill=\"";
      s += kShade[c];
      s += "\" d=\"";
      s += d;
      s += "\"/>";
    }
  }
  s += "</g>\n";
  // Contours of a quarter, a half and three quarters of the data.
  const std::vector<double> levels = {0.25, 0.5, 0.75};
  const std::vector<std::vector<std::array<P2, 2>>> lines = shareContours(g, levels);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const double level = levels[k];
    const std::string d = joinedPath(n, lines[k]);
    if (!d.empty()) {
      s += "<path class=\"contour" + std::string(level == 0.5 ? " half" : "") + "\" data-share=\"" +
           num(level, 2) + "\" d=\"" + d + "\"/>\n";
    }
  }
  s += "<circle class=\"mask\" cx=\"" + num(n.cx) + "\" cy=\"" + num(n.cy) + "\" r=\"" + num(n.R + 6) +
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
  y += 10;
  s += "<path class=\"contour half\" d=\"M" + num(x) + "," + num(y - 4) + "h18\"/><text class=\"small\" x=\"" +
       num(x + 26) + "\" y=\"" + num(y) + "\">half of the data</text>\n";
  y += 15;
  s += "<path class=\"contour\" d=\"M" + num(x) + "," + num(y - 4) + "h18\"/><text class=\"small\" x=\"" +
       num(x + 26) + "\" y=\"" + num(y) + "\">a quarter, three quarters</text>\n";
  y += 15;
  Size full = size;
  full.height = std::max(size.height, y + 16);
  return svgOpen(full, "right-dihedra") + s + "<text class=\"small\" x=\"10\" y=\"" + num(full.height - 10) +
         "\">Right dihedra, equal area, lower hemisphere, n = " + std::to_string(data.size()) +
         (data.size() < all ? " (" + std::to_string(all - data.size()) + " of unknown sense left out)" : std::string()) +
         "</text>\n</svg>\n";
}

}  // namespace graphics

// The right dihedra of the data, shaded by share, with each datum's P and T
// axes and the answer's principal axes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <string>
#include <vector>

#include "graphics/net_marks.hpp"
#include "graphics/pictures.hpp"
#include "graphics/right_dihedra.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

using namespace std::string_view_literals;

namespace {

// Greys of the ten classes of share, 0-10 % white to 90-100 % near black,
// falling in lightness.
const char* const kShade[10] = {"#ffffff", "#ececec", "#d9d9d9", "#c4c4c4", "#adadad",
                                "#969696", "#7d7d7d", "#636363", "#474747", "#2b2b2b"};

// (Of a share from 0 to 1, where truncation is the floor.)
int shareClass(double share) { return std::clamp(static_cast<int>(share * 10), 0, 9); }

// Path text of segments joined end to end where they meet (a dashed line
// keeps its pattern only along one subpath): points as written, to 0.1 px.
// Two ends meet when their texts are the same.
std::string joinedPath(const Net& n, const std::vector<std::array<P2, 2>>& segments) {
  // Each distinct point text once, by number: the texts side by side in one
  // string, found again through a table keyed on their bytes.
  std::string texts;
  std::vector<std::size_t> textStart;
  struct Key {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Key&) const = default;
  };
  std::size_t slots = 16;
  while (slots < 4 * segments.size()) slots *= 2;
  std::vector<Key> keys(slots);
  std::vector<std::size_t> slotNumber(slots, SIZE_MAX);
  std::string other;
  const auto number = [&](P2 p) {
    const P2 q = n.at(p);
    char buffer[20];
    std::string_view t;
    char* e = writeTenths(buffer, q.x);
    if (e) {
      *e = ',';
      e = writeTenths(e + 1, q.y);
    }
    if (e) {
      t = std::string_view(buffer, static_cast<std::size_t>(e - buffer));
    } else {
      other.clear();
      appendNum(other, q.x, 1);
      other += ',';
      appendNum(other, q.y, 1);
      t = other;
    }
    Key key;
    const bool packed = t.size() <= 16;
    if (packed) {
      char bytes[16] = {};
      std::memcpy(bytes, t.data(), t.size());
      std::memcpy(&key.a, bytes, 8);
      std::memcpy(&key.b, bytes + 8, 8);
    }
    std::uint64_t h = (key.a * 0x9E3779B97F4A7C15ull) ^ (key.b + 0x632BE59BD9B4E019ull + (key.a >> 29));
    h ^= h >> 31;
    for (std::size_t slot = static_cast<std::size_t>(h) & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
      const std::size_t k = slotNumber[slot];
      if (k == SIZE_MAX) {
        slotNumber[slot] = textStart.size();
        keys[slot] = key;
        textStart.push_back(texts.size());
        texts += t;
        return textStart.size() - 1;
      }
      if (keys[slot] == key &&
          std::string_view(texts).substr(textStart[k], (k + 1 < textStart.size() ? textStart[k + 1] : texts.size()) -
                                                            textStart[k]) == t)
        return k;
    }
  };
  std::vector<std::array<std::size_t, 2>> ends;
  ends.reserve(segments.size());
  for (const auto& seg : segments) {
    const std::size_t a = number(seg[0]), b = number(seg[1]);
    if (a != b) ends.push_back({a, b});
  }
  const std::size_t points = textStart.size();
  const auto textOf = [&](std::size_t k) {
    return std::string_view(texts).substr(textStart[k],
                                          (k + 1 < points ? textStart[k + 1] : texts.size()) - textStart[k]);
  };
  // The segments at each point in the order they came.
  std::vector<std::size_t> first(points + 1, 0), at(2 * ends.size());
  for (const auto& e : ends) ++first[e[0] + 1], ++first[e[1] + 1];
  for (std::size_t k = 0; k < points; ++k) first[k + 1] += first[k];
  std::vector<std::size_t> fill(first.begin(), first.end() - 1);
  for (std::size_t k = 0; k < ends.size(); ++k) at[fill[ends[k][0]]++] = k, at[fill[ends[k][1]]++] = k;
  std::vector<bool> used(ends.size(), false);
  // The next unused segment at point P, and its other end.
  auto next = [&](std::size_t p, std::size_t& other) {
    for (std::size_t i = first[p]; i < first[p + 1]; ++i) {
      const std::size_t k = at[i];
      if (used[k]) continue;
      used[k] = true;
      other = ends[k][0] == p ? ends[k][1] : ends[k][0];
      return true;
    }
    return false;
  };
  std::string d;
  d.reserve(texts.size() + 2 * ends.size());
  TextOut out(d);
  std::vector<std::size_t> forward, backward;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    if (used[k]) continue;
    used[k] = true;
    // Grow the line both ways from this segment: on from its second end,
    // back from its first.
    forward.assign({ends[k][0], ends[k][1]});
    backward.clear();
    std::size_t p = 0;
    while (next(forward.back(), p)) forward.push_back(p);
    while (next(backward.empty() ? forward.front() : backward.back(), p)) backward.push_back(p);
    bool firstPoint = true;
    std::size_t written = 0;
    const auto put = [&](std::size_t point) {
      out << (firstPoint ? 'M' : (written == 1 ? 'L' : ' ')) << textOf(point);
      firstPoint = false;
      ++written;
    };
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) put(*it);
    for (const std::size_t point : forward) put(point);
  }
  out.flush();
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
  // The runs of each layer, found in one pass along each row: where the
  // class rises from A to B, a run of every layer A + 1 .. B begins; where
  // it falls, those runs end. Each layer's runs come row by row, west to
  // east.
  struct Run {
    int row, first, end;
  };
  std::array<std::vector<Run>, 10> runs;
  std::array<int, 10> open{};
  for (int i = 0; i < cells; ++i) {
    int previous = 0;
    for (int j = 0; j <= cells; ++j) {
      const int now = j < cells ? std::max(classAt(i, j), 0) : 0;
      for (int c = previous + 1; c <= now; ++c) open[static_cast<std::size_t>(c)] = j;
      for (int c = now + 1; c <= previous; ++c) runs[static_cast<std::size_t>(c)].push_back({i, open[static_cast<std::size_t>(c)], j});
      previous = now;
    }
  }
  // What every run of a row shares: its top's text and the chord's half
  // width; and the runs' height.
  TextOut out(s);
  std::vector<std::string> top(static_cast<std::size_t>(cells));
  std::vector<double> chord(static_cast<std::size_t>(cells));
  for (int i = 0; i < cells; ++i) {
    appendNum(top[static_cast<std::size_t>(i)], n.cy - n.R + i * cell, 1);
    const double yc = g.centre(i, 0).y;
    chord[static_cast<std::size_t>(i)] = std::sqrt(std::max(0.0, 1 - yc * yc)) * n.R;
  }
  std::string height = "v";
  appendNum(height, cell + 0.2, 1);
  height += 'h';
  for (int c = 1; c < 10; ++c) {
    const std::vector<Run>& layer = runs[static_cast<std::size_t>(c)];
    if (layer.empty()) continue;
    out << "<path fill=\"" << std::string_view(kShade[c]) << "\" d=\"";
    for (const Run& run : layer) {
      const int i = run.row, j = run.first, k = run.end;
      const double half = chord[static_cast<std::size_t>(i)];
      const double x0 = std::max(n.cx - n.R + j * cell, n.cx - half);
      const double x1 = std::min(n.cx - n.R + k * cell, n.cx + half);
      out << 'M';
      out.num(x0) << ',' << top[static_cast<std::size_t>(i)] << 'h';
      out.num(x1 - x0 + 0.2) << height;
      out.num(-(x1 - x0 + 0.2)) << 'z';
    }
    out << "\"/>";
  }
  out << "</g>\n";
  // Contours of a quarter, a half and three quarters of the data.
  const std::vector<double> levels = {0.25, 0.5, 0.75};
  const std::vector<std::vector<std::array<P2, 2>>> lines = shareContours(g, levels);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const double level = levels[k];
    const std::string d = joinedPath(n, lines[k]);
    if (!d.empty()) {
      out << "<path class=\"contour" << (level == 0.5 ? " half"sv : ""sv) << "\" data-share=\"";
      out.num(level, 2) << "\" d=\"" << d << "\"/>\n";
    }
  }
  out << "<circle class=\"mask\" cx=\"";
  out.num(n.cx) << "\" cy=\"";
  out.num(n.cy) << "\" r=\"";
  out.num(n.R + 6) << "\"/>\n";
  out << frame(n, false, o.small, {});

  // P: a black disc ringed white; T: a white disc ringed black.
  const double rad = o.small ? 1.6 : 3;
  std::string radius;
  appendNum(radius, rad, 1);
  for (const DatumView& d : data) {
    const P2 p = n.at(projectLine(d.p.trend, d.p.plunge));
    const P2 t = n.at(projectLine(d.t.trend, d.t.plunge));
    const auto circle = [&](std::string_view kind, P2 at) {
      out << "<circle class=\"" << kind << "\" data-datum=\"";
      out.integer(d.number) << "\" cx=\"";
      out.num(at.x) << "\" cy=\"";
      out.num(at.y) << "\" r=\"" << radius << "\"/>";
    };
    circle("p-axis"sv, p);
    circle("t-axis"sv, t);
    out << '\n';
  }
  out.flush();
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

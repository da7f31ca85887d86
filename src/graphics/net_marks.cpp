#include "graphics/net_marks.hpp"

#include <cmath>

#include "graphics/svg_text.hpp"

namespace graphics {

// The height of a full net grows with its legend (svgClose).
Size sizeOf(const PlotOptions& o) {
  if (o.small) return {180, 180, {90, 90, 76}};
  return {660, 470, {230, 232, 200}};
}

std::string svgOpen(const Size& s, const char* role) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic " + std::string(role) +
         "\" width=\"" + num(s.width, 0) + "\" height=\"" + num(s.height, 0) +
         "\" viewBox=\"0 0 " + num(s.width, 0) + " " + num(s.height, 0) + "\">\n";
}

// Primitive, 10-degree grid, ticks every 10 degrees (longer at the cardinal
// points), "N" above north, a cross at the centre.
std::string frame(const Net& n, bool grid, bool small, const std::vector<Segment>& keepClear) {
  std::string s;
  {
    TextOut out(s);
    if (grid) {
      out << "<g class=\"grid\">";
      for (std::vector<P2>& line : schmidtGrid(10)) {
        for (P2& p : line) p = n.at(p);
        out << "<path d=\"";
        writeCurves(out, line);
        out << "\"/>";
      }
      out << "</g>\n";
    }
    out << "<circle class=\"prim\" cx=\"";
    out.num(n.cx) << "\" cy=\"";
    out.num(n.cy) << "\" r=\"";
    out.num(n.R) << "\"/>\n<path class=\"tick\" d=\"";
    for (int a = 0; a < 360; a += small ? 90 : 10) {
      const double len = a % 90 == 0 ? (small ? 5 : 9) : 4;
      const P2 u{std::sin(a * kDeg), std::cos(a * kDeg)};
      const P2 p0 = n.at(u);
      const P2 p1 = n.at({u.x * (1 + len / n.R), u.y * (1 + len / n.R)});
      out << 'M';
      out.point(p0) << 'L';
      out.point(p1);
    }
    const double c = small ? 3 : 5;
    out << 'M';
    out.num(n.cx - c) << ',';
    out.num(n.cy) << 'h';
    out.num(2 * c) << 'M';
    out.num(n.cx) << ',';
    out.num(n.cy - c) << 'v';
    out.num(2 * c) << "\"/>\n";
  }
  if (!small) {
    // Above north; beside it when an SHmax arrow stands there.
    P2 at{n.cx, n.cy - n.R - 14};
    for (const double dx : {0.0, -20.0, 20.0, -32.0, 32.0}) {
      at = {n.cx + dx, n.cy - n.R - 14};
      if (clearOf(textBox(at.x, at.y, 11, 11, 0.5), keepClear, kArrowClearance)) break;
    }
    s += "<text class=\"head\" x=\"" + num(at.x) + "\" y=\"" + num(at.y) +
         "\" text-anchor=\"middle\">N</text>\n";
  }
  return s;
}

// Star of k branches (outer radius ro, inner ri) centred at c, one branch up.
std::string starPath(P2 c, int k, double ro, double ri) {
  std::string d;
  for (int i = 0; i < 2 * k; ++i) {
    const double a = kPi * i / k;
    const double r = i % 2 == 0 ? ro : ri;
    d += (i == 0 ? "M" : "L") + num(c.x + r * std::sin(a)) + "," + num(c.y - r * std::cos(a));
  }
  return d + "Z";
}

// Principal axes: stars of 5, 4 and 3 branches, labelled 1, 2, 3 unless small.
std::string axesMarks(const Net& n, const TensorView& t, bool small, const std::vector<Segment>& keepClear) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    const P2 p = n.at(projectVector(t.axes[static_cast<std::size_t>(k)]));
    const double ro = small ? 7 : 13 - k, ri = small ? 3 : 5;
    s += "<path class=\"axis ax" + std::to_string(k + 1) + "\" data-axis=\"" +
         std::to_string(k + 1) + "\" d=\"" + starPath(p, 5 - k, ro, ri) + "\"/>\n";
  }
  if (small) return s;
  for (int k = 0; k < 3; ++k) {
    const P2 p = n.at(projectVector(t.axes[static_cast<std::size_t>(k)]));
    // Label beside the star, on the side away from the centre (and its
    // cross), inside the primitive near the east and west edges.
    // Other places when an SHmax arrow stands there.
    double dx = p.x >= n.cx ? 16 : -16;
    if (std::fabs(p.x - n.cx) > 0.8 * n.R) dx = -dx;
    P2 at{p.x + dx, p.y - 9};
    for (const P2 d : {P2{dx, -9}, P2{-dx, -9}, P2{dx, 22}, P2{-dx, 22}, P2{0, 26}}) {
      at = {p.x + d.x, p.y + d.y};
      if (clearOf(textBox(at.x, at.y, 9, 11, 0.5), keepClear, kArrowClearance)) break;
    }
    s += "<text class=\"axis-label\" x=\"" + num(at.x) + "\" y=\"" + num(at.y) +
         "\" text-anchor=\"middle\">" + std::to_string(k + 1) + "</text>\n";
  }
  return s;
}

// SHmax: two thick arrows outside the primitive pointing at the centre
// along the azimuth, the convergence of the maximum horizontal stress.
std::vector<Segment> shmaxArrows(const Net& n, double az, bool small) {
  std::vector<Segment> arrows;
  const double gap = small ? 2 : 4, len = small ? 10 : 26;
  for (double a : {az, az + 180}) {
    const P2 u{std::sin(a * kDeg), std::cos(a * kDeg)};
    arrows.push_back({n.at({u.x * (1 + (gap + len) / n.R), u.y * (1 + (gap + len) / n.R)}),
                      n.at({u.x * (1 + gap / n.R), u.y * (1 + gap / n.R)})});
  }
  return arrows;
}

std::string shmaxMarks(const std::vector<Segment>& arrows, bool small) {
  std::string s;
  for (const Segment& a : arrows) {
    s += "<path class=\"shmax\" d=\"" + arrowPath(a.from, a.to, small ? 5 : 11) + "\"/>\n";
  }
  return s;
}

// Vertical colour bar of the deviation scale at (x, y), 'h' high.
std::string colourBar(double x, double y, double h) {
  std::string s = "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y - 8) +
                  "\">Deviation of the slip</text>\n<g>";
  const int steps = 30;
  {
    TextOut out(s);
    for (int i = 0; i < steps; ++i) {
      const double deg = kColourScaleMaxDeg * (i + 0.5) / steps;
      out << "<rect x=\"";
      out.num(x) << "\" y=\"";
      out.num(y + h * i / steps) << "\" width=\"14\" height=\"";
      out.num(h / steps + 0.4) << "\" fill=\"" << deviationColour(deg) << "\"/>";
    }
  }
  s += "</g>\n<rect class=\"frame\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"14\" height=\"" +
       num(h) + "\"/>\n";
  for (int deg = 0; deg <= 90; deg += 15) {
    const double yy = y + h * deg / kColourScaleMaxDeg;
    s += "<path class=\"tick\" d=\"M" + num(x + 14) + "," + num(yy) + "h4\"/><text class=\"small\" x=\"" +
         num(x + 21) + "\" y=\"" + num(yy + 4) + "\">" + std::to_string(deg) + (deg == 90 ? "\xc2\xb0 and more" : "\xc2\xb0") +
         "</text>\n";
  }
  return s;
}

// Legend of the principal axes at (x, y); returns the y below it.
std::string axesLegend(double x, double& y, const TensorView& t) {
  std::string s = "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y) +
                  "\">Principal stresses</text>\n";
  y += 20;
  for (int k = 0; k < 3; ++k) {
    const auto& l = t.lines[static_cast<std::size_t>(k)];
    s += "<path class=\"axis ax" + std::to_string(k + 1) + " key\" d=\"" +
         starPath({x + 9, y - 4}, 5 - k, 9, 3.6) + "\"/>";
    s += "<text x=\"" + num(x + 24) + "\" y=\"" + num(y) + "\">" + kSigma[k] + "  " +
         lineText(l.trend, l.plunge) + "</text>\n";
    y += 21;
  }
  return s;
}

}  // namespace graphics

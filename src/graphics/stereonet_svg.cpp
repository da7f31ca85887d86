// The two nets of the report: planes with slip arrows, poles with tangent
// lineations.
#include <cmath>
#include <string>

#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/stereonet.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

// Screen place of a point of the projection plane: y grows downward.
struct Net {
  double cx, cy, R;
  P2 at(P2 p) const { return {cx + R * p.x, cy - R * p.y}; }
  // Screen direction of a unit direction of the projection plane.
  static P2 dir(P2 d) { return {d.x, -d.y}; }
};

struct Size {
  double width, height;
  Net net;
};

// A line more for the key of the cones, when there are any.
Size sizeOf(const PlotOptions& o) {
  if (o.small) return {180, 180, {90, 90, 76}};
  return {660, o.bootstrap || o.calibrated ? 494.0 : 470.0, {230, 232, 200}};
}

std::string svgOpen(const Size& s, const char* role) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic " + std::string(role) +
         "\" width=\"" + num(s.width, 0) + "\" height=\"" + num(s.height, 0) +
         "\" viewBox=\"0 0 " + num(s.width, 0) + " " + num(s.height, 0) + "\">\n";
}

// Primitive, 10-degree grid, ticks every 10 degrees (longer at the cardinal
// points), "N" above north, a cross at the centre.
std::string frame(const Net& n, bool grid, bool small) {
  std::string s;
  if (grid) {
    s += "<g class=\"grid\">";
    for (const auto& line : schmidtGrid(10, 36)) {
      std::vector<P2> pts;
      for (const P2& p : line) pts.push_back(n.at(p));
      s += "<polyline points=\"" + pointsText(pts) + "\"/>";
    }
    s += "</g>\n";
  }
  s += "<circle class=\"prim\" cx=\"" + num(n.cx) + "\" cy=\"" + num(n.cy) + "\" r=\"" + num(n.R) +
       "\"/>\n";
  std::string ticks;
  for (int a = 0; a < 360; a += small ? 90 : 10) {
    const double len = a % 90 == 0 ? (small ? 5 : 9) : 4;
    const P2 u{std::sin(a * kDeg), std::cos(a * kDeg)};
    const P2 p0 = n.at(u);
    const P2 p1 = n.at({u.x * (1 + len / n.R), u.y * (1 + len / n.R)});
    ticks += "M" + num(p0.x) + "," + num(p0.y) + "L" + num(p1.x) + "," + num(p1.y);
  }
  const double c = small ? 3 : 5;
  ticks += "M" + num(n.cx - c) + "," + num(n.cy) + "h" + num(2 * c) + "M" + num(n.cx) + "," +
           num(n.cy - c) + "v" + num(2 * c);
  s += "<path class=\"tick\" d=\"" + ticks + "\"/>\n";
  if (!small) {
    s += "<text class=\"head\" x=\"" + num(n.cx) + "\" y=\"" + num(n.cy - n.R - 14) +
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
std::string axesMarks(const Net& n, const TensorView& t, bool small) {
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
    double dx = p.x >= n.cx ? 16 : -16;
    if (std::fabs(p.x - n.cx) > 0.8 * n.R) dx = -dx;
    s += "<text class=\"axis-label\" x=\"" + num(p.x + dx) + "\" y=\"" + num(p.y - 9) +
         "\" text-anchor=\"middle\">" + std::to_string(k + 1) + "</text>\n";
  }
  return s;
}

// SHmax: two thick arrows outside the primitive pointing at the centre
// along the azimuth, the convergence of the maximum horizontal stress.
std::string shmaxMarks(const Net& n, double az, bool small) {
  std::string s;
  const double gap = small ? 2 : 4, len = small ? 10 : 26, head = small ? 5 : 11;
  for (double a : {az, az + 180}) {
    const P2 u{std::sin(a * kDeg), std::cos(a * kDeg)};
    const P2 tail = n.at({u.x * (1 + (gap + len) / n.R), u.y * (1 + (gap + len) / n.R)});
    const P2 head2 = n.at({u.x * (1 + gap / n.R), u.y * (1 + gap / n.R)});
    s += "<path class=\"shmax\" d=\"" + arrowPath(tail, head2, head) + "\"/>\n";
  }
  return s;
}

// The axes of the resamples drawnResamples() chooses, as small dots.
std::string bootstrapDots(const Net& n, const BootstrapResult& b, bool small) {
  std::string s = "<g class=\"boot-cloud\">";
  for (const std::size_t i : drawnResamples(b.samples.size())) {
    const auto& sample = b.samples[i];
    for (int k = 0; k < 3; ++k) {
      const Line& l = sample[static_cast<std::size_t>(k)];
      const P2 p = n.at(projectLine(l.trend, l.plunge));
      s += "<circle class=\"boot ax" + std::to_string(k + 1) + "\" cx=\"" + num(p.x) + "\" cy=\"" +
           num(p.y) + "\" r=\"" + (small ? "0.8" : "1.6") + "\"/>";
    }
  }
  return s + "</g>\n";
}

// Key of the bootstrap dots at (x, y), one dot of each axis's colour, and
// how many resamples the net shows of how many.
std::string bootstrapKey(double x, double y, const BootstrapResult& b) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    s += "<circle class=\"boot ax" + std::to_string(k + 1) + "\" cx=\"" + num(x + 3 + 7 * k) +
         "\" cy=\"" + num(y - 4) + "\" r=\"2.2\"/>";
  }
  s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) +
       "\">bootstrap axes:</text>\n";
  s += "<text class=\"small boot-count\" x=\"" + num(x + 30) + "\" y=\"" + num(y + 15) + "\">" +
       resamplesText(b.samples.size()) + "</text>\n";
  return s;
}

std::string datumAttrs(const DatumView& d, const char* cls) {
  const std::string c = deviationColour(d.deviationDeg);
  return "class=\"" + std::string(cls) + (d.kept ? "" : " out") + "\" data-datum=\"" +
         std::to_string(d.number) + "\" stroke=\"" + c + "\"";
}

// One datum's slip mark in screen units: a radial arrow from the striation
// point, or two half-arrows on either side of the trace.
std::string slipPath(const Net& n, const SlipMark& m, double scale) {
  const P2 at = n.at(m.at);
  const P2 u = Net::dir(m.direction);
  if (m.sense == SlipSense::Outward || m.sense == SlipSense::Inward) {
    const double len = 26 * scale;
    return arrowPath(at, {at.x + len * u.x, at.y + len * u.y}, 8 * scale);
  }
  // Half-arrows: the block on the left of the trace moves forward along u for
  // dextral slip, backward for sinistral; the barbs point away from the trace.
  const bool dextral = m.sense == SlipSense::Dextral;
  const double half = 11 * scale, off = 4 * scale;
  const P2 left{u.y, -u.x};  // left of u on the screen
  std::string d;
  for (int side : {1, -1}) {
    const double forward = dextral ? side : -side;
    const P2 c{at.x + side * off * left.x, at.y + side * off * left.y};
    const P2 tail{c.x - forward * half * u.x, c.y - forward * half * u.y};
    const P2 head{c.x + forward * half * u.x, c.y + forward * half * u.y};
    d += halfArrowPath(tail, head, 6 * scale, dextral);
  }
  return d;
}

// Vertical colour bar of the deviation scale at (x, y), 'h' high.
std::string colourBar(double x, double y, double h) {
  std::string s = "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y - 8) +
                  "\">Deviation of the slip</text>\n<g>";
  const int steps = 30;
  for (int i = 0; i < steps; ++i) {
    const double deg = kColourScaleMaxDeg * (i + 0.5) / steps;
    s += "<rect x=\"" + num(x) + "\" y=\"" + num(y + h * i / steps) + "\" width=\"14\" height=\"" +
         num(h / steps + 0.4) + "\" fill=\"" + deviationColour(deg) + "\"/>";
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

}  // namespace

// The 68 % cones about the answer's axes: the bootstrap's when one ran,
// else the calibrated errors'; a cone of 90 degrees or more says nothing
// and is not drawn. Returns what drew them ("" when nothing).
std::string cones(const Net& n, const TensorView& t, const PlotOptions& o, std::string& source) {
  std::array<double, 3> half{};
  if (o.bootstrap) {
    half = o.bootstrap->coneDeg;
    source = "bootstrap";
  } else if (o.calibrated) {
    half = o.calibrated->axisDeg;
    source = "calibrated";
  } else {
    return "";
  }
  std::string s;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!(half[k] > 0 && half[k] < 90)) continue;
    for (const std::vector<P2>& piece : coneCurve(t.axes[k], half[k])) {
      std::vector<P2> pts;
      for (const P2& p : piece) pts.push_back(n.at(p));
      s += "<polyline class=\"cone cone68 ax" + std::to_string(k + 1) + "\" data-axis=\"" + std::to_string(k + 1) +
           "\" data-half-angle=\"" + num(half[k], 2) + "\" points=\"" + pointsText(pts) + "\"/>\n";
    }
  }
  if (s.empty()) source.clear();  // nothing drawn: no key
  return s;
}

std::string stereonetSvg(const RunResult& r, const PlotOptions& o) {
  const Size size = sizeOf(o);
  const Net& n = size.net;
  const double scale = o.small ? 0.5 : 1.0;
  std::string s = svgOpen(size, "stereonet");
  s += frame(n, !o.small, o.small);
  const auto tensor = answerTensor(r);
  if (o.bootstrap) s += bootstrapDots(n, *o.bootstrap, o.small);

  const auto data = dataView(r);
  // Left-out data first, so that the kept best lie on top.
  std::string circles, arrows;
  for (int pass = 0; pass < 2; ++pass) {
    for (const DatumView& d : data) {
      if (d.kept != (pass == 1)) continue;
      std::vector<P2> pts;
      for (const P2& p : greatCircle(d.normal, o.small ? 36 : 72)) pts.push_back(n.at(p));
      circles += "<polyline " + datumAttrs(d, "gc") + " points=\"" + pointsText(pts) + "\"/>\n";
      const SlipMark m = slipMark(d.normal, d.slip);
      const bool half = m.sense == SlipSense::Dextral || m.sense == SlipSense::Sinistral;
      arrows += "<path " + datumAttrs(d, half ? "slip half" : "slip") +
                (half ? "" : " fill=\"" + deviationColour(d.deviationDeg) + "\"") + " d=\"" +
                slipPath(n, m, scale) + "\"/>\n";
    }
  }
  s += circles + arrows;
  if (o.shmax) s += shmaxMarks(n, *o.shmax, o.small);
  std::string coneSource;
  if (tensor) s += cones(n, *tensor, o, coneSource);
  if (tensor) s += axesMarks(n, *tensor, o.small);

  if (!o.small) {
    const double x = 470;
    double y = 30;
    if (tensor) s += axesLegend(x, y, *tensor);
    if (o.shmax) {
      s += "<path class=\"kshmax\" d=\"" + arrowPath({x, y - 4}, {x + 18, y - 4}, 8) + "\"/>";
      s += "<text x=\"" + num(x + 24) + "\" y=\"" + num(y) + "\">SHmax " + std::to_string(std::lround(*o.shmax) % 180) +
           "\xc2\xb0</text>\n";
      y += 21;
    }
    y += 8;
    s += "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y) +
         "\">Hanging-wall slip</text>\n";
    y += 18;
    const struct {
      const char* label;
      SlipSense sense;
    } keys[] = {{"normal (outward)", SlipSense::Outward},
                {"reverse (inward)", SlipSense::Inward},
                {"dextral", SlipSense::Dextral},
                {"sinistral", SlipSense::Sinistral}};
    for (const auto& k : keys) {
      const Net keyNet{x + 10, y - 4, 1};
      SlipMark m;
      m.sense = k.sense;
      const bool radial = k.sense == SlipSense::Outward || k.sense == SlipSense::Inward;
      m.direction = {1, 0};
      m.at = radial ? P2{k.sense == SlipSense::Outward ? -7.0 : 7.0, 0}
                    : P2{0, 0};
      if (k.sense == SlipSense::Inward) m.direction = {-1, 0};
      s += "<path class=\"kslip" + std::string(radial ? "" : " khalf") +
           "\" stroke=\"#333\"" + (radial ? " fill=\"#333\"" : "") + " d=\"" +
           slipPath(keyNet, m, 0.7) + "\"/>";
      s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">" + k.label +
           "</text>\n";
      y += 18;
    }
    y += 30;
    s += colourBar(x, y, 130);
    y += 130 + 28;
    s += "<path class=\"kgc kout\" stroke=\"#333\" d=\"M" + num(x) + "," + num(y - 4) + "h22\"/>";
    s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) +
         "\">left out of the best</text>\n";
    if (!coneSource.empty()) {
      y += 22;
      s += "<path class=\"cone kcone\" d=\"M" + num(x) + "," + num(y - 4) + "h22\"/>";
      s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">68 % cones, " + coneSource +
           "</text>\n";
    }
    if (o.bootstrap) s += bootstrapKey(x, y + 18, *o.bootstrap);
    s += "<text class=\"small\" x=\"10\" y=\"" + num(size.height - 10) +
         "\">Equal area, lower hemisphere, n = " + std::to_string(data.size()) + "</text>\n";
  }
  return s + "</svg>\n";
}

std::string tangentLineationSvg(const RunResult& r, const PlotOptions& o) {
  const Size size = sizeOf(o);
  const Net& n = size.net;
  const double scale = o.small ? 0.5 : 1.0;
  std::string s = svgOpen(size, "tangent-lineation");
  s += frame(n, false, o.small);
  if (o.bootstrap) s += bootstrapDots(n, *o.bootstrap, o.small);
  const auto data = dataView(r);
  std::string poles, arrows;
  for (int pass = 0; pass < 2; ++pass) {
    for (const DatumView& d : data) {
      if (d.kept != (pass == 1)) continue;
      const TangentLineation t = tangentLineation(d.normal, d.slip);
      const P2 p = n.at(t.pole);
      const P2 u = Net::dir(t.direction);
      const double len = 22 * scale;
      const std::string c = deviationColour(d.deviationDeg);
      arrows += "<path " + datumAttrs(d, "tl") + " fill=\"" + c + "\" d=\"" +
                arrowPath(p, {p.x + len * u.x, p.y + len * u.y}, 7 * scale) + "\"/>\n";
      poles += "<circle class=\"pole" + std::string(d.kept ? "" : " out") + "\" data-datum=\"" +
               std::to_string(d.number) + "\" fill=\"" + c + "\" cx=\"" + num(p.x) + "\" cy=\"" +
               num(p.y) + "\" r=\"" + num(3 * scale) + "\"/>\n";
    }
  }
  s += arrows + poles;
  const auto tensor = answerTensor(r);
  if (o.shmax) s += shmaxMarks(n, *o.shmax, o.small);
  if (tensor) s += axesMarks(n, *tensor, o.small);
  if (!o.small) {
    const double x = 470;
    double y = 30;
    if (tensor) s += axesLegend(x, y, *tensor);
    y += 8;
    s += "<circle class=\"kpole\" fill=\"#333\" cx=\"" + num(x + 4) + "\" cy=\"" + num(y - 4) +
         "\" r=\"3\"/><path class=\"ktl\" stroke=\"#333\" fill=\"#333\" d=\"" +
         arrowPath({x + 4, y - 4}, {x + 24, y - 4}, 7) + "\"/>";
    s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) +
         "\">pole of the plane,</text>\n";
    s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y + 15) +
         "\">arrow: slip of the</text>\n";
    s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y + 30) +
         "\">hanging wall</text>\n";
    y += 70;
    s += colourBar(x, y, 130);
    if (o.bootstrap) s += bootstrapKey(x, y + 130 + 36, *o.bootstrap);
    s += "<text class=\"small\" x=\"10\" y=\"" + num(size.height - 10) +
         "\">Tangent lineations, equal area, lower hemisphere, n = " +
         std::to_string(data.size()) + "</text>\n";
  }
  return s + "</svg>\n";
}

}  // namespace graphics

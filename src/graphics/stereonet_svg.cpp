// The two nets of the report: planes with slip arrows, poles with tangent
// lineations.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/cone_angles.hpp"
#include "graphics/label_room.hpp"
#include "graphics/net_marks.hpp"
#include "graphics/phase_marks.hpp"
#include "graphics/picture_writers.hpp"
#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/stereonet.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

// One bootstrap dot of axis K at P, of size Z: a disc for sigma 1, a square
// for sigma 2, a triangle for sigma 3, so that the clouds differ in shape as
// well as in colour.
std::string bootDot(P2 p, int k, double z) {
  const std::string cls = "class=\"boot ax" + std::to_string(k + 1) + "\" ";
  if (k == 0) return "<circle " + cls + "cx=\"" + num(p.x) + "\" cy=\"" + num(p.y) + "\" r=\"" + num(z) + "\"/>";
  if (k == 1) {
    return "<rect " + cls + "x=\"" + num(p.x - z) + "\" y=\"" + num(p.y - z) + "\" width=\"" + num(2 * z) +
           "\" height=\"" + num(2 * z) + "\"/>";
  }
  return "<path " + cls + "d=\"M" + num(p.x) + "," + num(p.y - 1.3 * z) + "l" + num(1.2 * z) + "," + num(2.1 * z) +
         "h" + num(-2.4 * z) + "z\"/>";
}

// The axes of the resamples drawnResamples() chooses, as small dots.
std::string bootstrapDots(const Net& n, const BootstrapResult& b, bool small) {
  std::string s = "<g class=\"boot-cloud\">";
  for (const std::size_t i : drawnResamples(b.samples.size())) {
    const auto& sample = b.samples[i];
    for (int k = 0; k < 3; ++k) {
      const Line& l = sample[static_cast<std::size_t>(k)];
      s += bootDot(n.at(projectLine(l.trend, l.plunge)), k, small ? 0.8 : 1.6);
    }
  }
  return s + "</g>\n";
}

// Key of the bootstrap dots at (x, y), one dot of each axis's colour, and
// how many resamples the net shows of how many.
std::string bootstrapKey(double x, double y, const BootstrapResult& b) {
  std::string s;
  for (int k = 0; k < 3; ++k) s += bootDot({x + 3 + 8 * k, y - 4}, k, 2.4);
  s += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) +
       "\">bootstrap axes:</text>\n";
  s += "<text class=\"small boot-count\" x=\"" + num(x + 30) + "\" y=\"" + num(y + 15) + "\">" +
       resamplesText(b.samples.size()) + "</text>\n";
  return s;
}

// The attributes of a datum's mark, written to OUT.
void writeDatumAttrs(TextOut& out, const DatumView& d, const char* cls, const std::string& colour) {
  out << "class=\"";
  out.text(cls);
  if (drawnOut(d)) out << " out";
  if (d.phase >= 0) out << phaseClass(d);
  out << "\" data-datum=\"";
  out.integer(d.number) << "\" stroke=\"" << colour << '"';
}

// A cross of half-size H at P: the mark of a datum left out of the misfit.
void writeCrossPath(TextOut& out, P2 p, double h) {
  out << 'M';
  out.num(p.x - h) << ',';
  out.num(p.y - h) << 'l';
  out.num(2 * h) << ',';
  out.num(2 * h) << "m0,";
  out.num(-2 * h) << 'l';
  out.num(-2 * h) << ',';
  out.num(2 * h);
}

std::string crossPath(P2 p, double h) {
  std::string s;
  {
    TextOut out(s);
    writeCrossPath(out, p, h);
  }
  return s;
}

// A striation whose sense of slip is unknown, in screen units: a bar of
// half-length H through P along the unit screen direction U, closed by short
// bars square to it at both ends, a line either way along it and never an arrow.
void writeLinePath(TextOut& out, P2 p, P2 u, double h) {
  const double c = 0.3 * h;
  const P2 a{p.x - h * u.x, p.y - h * u.y}, b{p.x + h * u.x, p.y + h * u.y};
  out << 'M';
  out.point(a) << 'L';
  out.point(b) << 'M';
  out.num(a.x - c * u.y) << ',';
  out.num(a.y + c * u.x) << 'l';
  out.num(2 * c * u.y) << ',';
  out.num(-2 * c * u.x) << 'M';
  out.num(b.x - c * u.y) << ',';
  out.num(b.y + c * u.x) << 'l';
  out.num(2 * c * u.y) << ',';
  out.num(-2 * c * u.x);
}

std::string linePath(P2 p, P2 u, double h) {
  std::string s;
  {
    TextOut out(s);
    writeLinePath(out, p, u, h);
  }
  return s;
}

// One datum's slip mark in screen units: a radial arrow from the striation
// point, or two half-arrows on either side of the trace; a cross at the
// striation point for a datum left out.
void writeSlipPath(TextOut& o, const Net& n, const SlipMark& m, double scale, bool out = false, bool line = false) {
  const P2 at = n.at(m.at);
  if (out) {
    writeSlipPath(o, n, m, scale, false, line);
    writeCrossPath(o, at, 4.5 * scale);
    return;
  }
  const P2 u = Net::dir(m.direction);
  // A line: along the trend of a steep striation, along the trace of one
  // near the strike, centred on the striation point.
  if (line) {
    writeLinePath(o, at, u, 12 * scale);
    return;
  }
  if (m.sense == SlipSense::Outward || m.sense == SlipSense::Inward) {
    const double len = 26 * scale;
    writeArrowPath(o, at, {at.x + len * u.x, at.y + len * u.y}, 8 * scale);
    return;
  }
  // Half-arrows: the block on the left of the trace moves forward along u for
  // dextral slip, backward for sinistral; the barbs point away from the trace.
  const bool dextral = m.sense == SlipSense::Dextral;
  const double half = 11 * scale, off = 4 * scale;
  const P2 left{u.y, -u.x};  // left of u on the screen
  for (int side : {1, -1}) {
    const double forward = dextral ? side : -side;
    const P2 c{at.x + side * off * left.x, at.y + side * off * left.y};
    const P2 tail{c.x - forward * half * u.x, c.y - forward * half * u.y};
    const P2 head{c.x + forward * half * u.x, c.y + forward * half * u.y};
    writeHalfArrowPath(o, tail, head, 6 * scale, dextral);
  }
}

std::string slipPath(const Net& n, const SlipMark& m, double scale) {
  std::string s;
  {
    TextOut out(s);
    writeSlipPath(out, n, m, scale);
  }
  return s;
}

}  // namespace

namespace {

// The cones about the answer's axes (coneAngles): 68 % in full line, 95 %
// dashed; a cone that says nothing is not drawn. Sets what they came from,
// and which levels were drawn.
std::string cones(const Net& n, const TensorView& t, const ConeAngles& c, bool& drew68, bool& drew95) {
  std::string s;
  drew68 = drew95 = false;
  for (int level = 0; level < 2; ++level) {
    const std::array<double, 3>& half = level == 0 ? c.cone68 : c.cone95;
    const char* name = level == 0 ? "cone68" : "cone95";
    for (std::size_t k = 0; k < 3; ++k) {
      if (!drawnCone(half[k])) continue;
      (level == 0 ? drew68 : drew95) = true;
      for (std::vector<P2>& piece : coneCurve(t.axes[k], half[k])) {
        for (P2& p : piece) p = n.at(p);
        TextOut out(s);
        out << "<polyline class=\"cone ";
        out.text(name) << " ax";
        out.integer(static_cast<long long>(k + 1)) << "\" data-axis=\"";
        out.integer(static_cast<long long>(k + 1)) << "\" data-half-angle=\"";
        out.num(half[k], 2) << "\" points=\"";
        writePoints(out, piece.data(), piece.size());
        out << "\"/>\n";
      }
    }
  }
  return s;
}

// The key of a datum left out of the misfit at (x, y).
std::string outKey(double x, double y) {
  return "<path class=\"kslip\" stroke=\"#333\" fill=\"#fff\" d=\"" + arrowPath({x, y - 4}, {x + 22, y - 4}, 7) +
         crossPath({x, y - 4}, 3.5) + "\"/><text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) +
         "\">left out of the best: cross,</text>\n<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" +
         num(y + 14) + "\">hollow head</text>\n";
}

// The foot of a net's legend: the bootstrap's key GAP below the last line
// when one ran; the picture's height, the net's or the legend's if longer.
double legendFoot(std::string& legend, double x, double y, double gap, const Size& size, const PlotOptions& o) {
  if (o.bootstrap) {
    y += gap;
    legend += bootstrapKey(x, y, *o.bootstrap);
    y += 15;
  }
  return std::max(size.height, y + 26);
}

// Opens a net's picture NAME at HEIGHT (a small net at its own size) and
// draws its frame, with the grid or not, and the bootstrap's dots.
void openNet(std::string& s, const Size& size, double height, const char* name, bool grid, const PlotOptions& o,
             const std::vector<Segment>& keepClear) {
  Size open = size;
  if (!o.small) open.height = height;
  s += svgOpen(open, name);
  s += frame(size.net, grid, o.small, keepClear);
  if (o.bootstrap) s += bootstrapDots(size.net, *o.bootstrap, o.small);
}

// The marks over a net's data (SHmax, the answer's axes, the phases'),
// then ABOVE, and for a full-size net its LEGEND and, at the foot of the
// picture (HEIGHT), CAPTION with the count of data and NOTE; closes it.
void closeNet(std::string& s, const Net& n, const RunResult& r, const PlotOptions& o,
              const std::optional<TensorView>& tensor, const std::vector<Segment>& arrowsOfShmax,
              const std::string& above, const std::string& legend, double height, std::string_view caption,
              std::size_t count, std::string_view note) {
  if (o.shmax) s += shmaxMarks(arrowsOfShmax, o.small);
  if (tensor) s += axesMarks(n, *tensor, o.small, arrowsOfShmax);
  if (r.phases) s += phaseAxesMarks(n, *r.phases, o.small);
  s += above;
  if (o.small) {
    s += "</svg>\n";
    return;
  }
  s += legend;
  s += "<text class=\"small\" x=\"10\" y=\"";
  appendNum(s, height - 10);
  s += "\">";
  s += caption;
  s += ", n = ";
  s += std::to_string(count);
  s += note;
  s += "</text>\n</svg>\n";
}

}  // namespace

void writeStereonetSvg(std::string& s, const RunResult& r, const PlotOptions& o) {
  writeStereonetSvg(s, r, o, dataView(r));
}

void writeStereonetSvg(std::string& s, const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data) {
  const Size size = sizeOf(o);
  const Net& n = size.net;
  const bool dense = data.size() > kDenseNet;
  const double scale = o.small ? 0.5 : dense ? 0.75 : 1.0;
  const std::vector<Segment> arrowsOfShmax = o.shmax ? shmaxArrows(n, *o.shmax, o.small) : std::vector<Segment>{};
  const auto tensor = answerTensor(r);
  const ConeAngles coneSet = coneAngles(r, o);
  bool drew68 = false, drew95 = false;
  // The cones over the stars: a cone narrower than a star stays in sight.
  const std::string coneCurves = tensor ? cones(n, *tensor, coneSet, drew68, drew95) : "";

  // The legend first: its length sets the height of the opening tag.
  std::string legend;
  double y = 30;
  if (!o.small) {
    const double x = 470;
    if (tensor) legend += axesLegend(x, y, *tensor);
    if (o.shmax) {
      legend += "<path class=\"kshmax\" d=\"" + arrowPath({x, y - 4}, {x + 18, y - 4}, 8) + "\"/>";
      legend += "<text x=\"" + num(x + 24) + "\" y=\"" + num(y) + "\">SHmax " + std::to_string(std::lround(*o.shmax) % 180) +
           "\xc2\xb0</text>\n";
      y += 21;
    }
    y += 8;
    legend += "<text class=\"small\" x=\"" + num(x) + "\" y=\"" + num(y) + "\">Hanging-wall slip</text>\n";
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
      m.at = radial ? P2{k.sense == SlipSense::Outward ? -7.0 : 7.0, 0} : P2{0, 0};
      if (k.sense == SlipSense::Inward) m.direction = {-1, 0};
      legend += "<path class=\"kslip" + std::string(radial ? "" : " khalf") + "\" stroke=\"#333\"" +
           (radial ? " fill=\"#333\"" : "") + " d=\"" + slipPath(keyNet, m, 0.7) + "\"/>";
      legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">" + k.label + "</text>\n";
      y += 18;
    }
    if (someSenseUnknown(r)) {
      legend += "<path class=\"kslip kline\" stroke=\"#333\" d=\"" + linePath({x + 10, y - 4}, {1, 0}, 9) + "\"/>";
      legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">sense unknown (a line)</text>\n";
      y += 18;
    }
    y += 4;
    if (r.phases) {
      y += 4;
      legend += phaseKey(x, y, r, false);
    } else {
      legend += outKey(x, y);
      y += 44;
      legend += colourBar(x, y, 130);
      y += 130 + 8;
    }
    if (drew68 || drew95) {
      for (int level = 0; level < 2; ++level) {
        if (!(level == 0 ? drew68 : drew95)) continue;
        y += 20;
        legend += "<path class=\"cone " + std::string(level == 0 ? "cone68" : "cone95") + " kcone\" d=\"M" + num(x) + "," +
             num(y - 4) + "h22\"/>";
        legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">" + (level == 0 ? "68" : "95") +
             " % cones, " + coneSet.source + "</text>\n";
      }
    }
    y = legendFoot(legend, x, y, 20, size, o);
  }
  openNet(s, size, y, "stereonet", !o.small, o, arrowsOfShmax);

  // Left-out data first, so that the kept best lie on top; all the circles
  // below all the arrows: the circles straight into the picture, each
  // datum's slip mark kept for the arrows after them.
  s.reserve(s.size() + data.size() * (o.small ? 450 : 550) + legend.size() + 16384);
  struct Mark {
    const DatumView* d;
    SlipMark m;
    std::string colour;
    bool out;
  };
  std::vector<Mark> marks;
  marks.reserve(data.size());
  {
    TextOut circles(s);
    std::vector<P2> pts;
    for (int pass = 0; pass < 2; ++pass) {
      for (const DatumView& d : data) {
        const bool out = drawnOut(d);
        if (out == (pass == 1)) continue;
        // Six cubic curves of 30 degrees, on every net: they stray less
        // than 0.04 px from the great circle on a primitive of 200 px
        // (0.2 px with four), and their ends and control points are
        // written to 0.1 px like every other mark.
        const bool closed = greatCircleCurve(d.normal, pts);
        for (P2& p : pts) p = n.at(p);
        marks.push_back({&d, slipMark(d.normal, d.slip), datumColour(d), out});
        const std::string& colour = marks.back().colour;
        circles << "<path ";
        writeDatumAttrs(circles, d, dense ? "gc thin" : "gc", colour);
        circles << " d=\"";
        writeCurves(circles, pts);
        if (closed) circles << 'Z';
        circles << "\"/>\n";
      }
    }
    for (const Mark& k : marks) {
      const DatumView& d = *k.d;
      const bool line = !d.senseKnown;
      const bool half = !line && (k.m.sense == SlipSense::Dextral || k.m.sense == SlipSense::Sinistral);
      circles << "<path ";
      writeDatumAttrs(circles, d, line ? "slip line" : half ? "slip half" : "slip", k.colour);
      if (!half && !line) {
        circles << " fill=\"";
        if (k.out) {
          circles << "#fff";
        } else {
          circles << k.colour;
        }
        circles << '"';
      }
      circles << " d=\"";
      writeSlipPath(circles, n, k.m, scale, k.out, line);
      circles << "\"/>\n";
    }
  }
  closeNet(s, n, r, o, tensor, arrowsOfShmax, coneCurves, legend, y, "Equal area, lower hemisphere", data.size(),
           dense ? "; light circles: planes" : "");
}

std::string stereonetSvg(const RunResult& r, const PlotOptions& o) {
  std::string s;
  writeStereonetSvg(s, r, o);
  return s;
}

void writeTangentLineationSvg(std::string& s, const RunResult& r, const PlotOptions& o) {
  writeTangentLineationSvg(s, r, o, dataView(r));
}

void writeTangentLineationSvg(std::string& s, const RunResult& r, const PlotOptions& o,
                              const std::vector<DatumView>& data) {
  const Size size = sizeOf(o);
  const Net& n = size.net;
  const double scale = o.small ? 0.5 : 1.0;
  const std::vector<Segment> arrowsOfShmax = o.shmax ? shmaxArrows(n, *o.shmax, o.small) : std::vector<Segment>{};
  const auto tensor = answerTensor(r);
  // The legend first: its length sets the height of the opening tag.
  std::string legend;
  double y = 30;
  if (!o.small) {
    const double x = 470;
    if (tensor) legend += axesLegend(x, y, *tensor);
    y += 8;
    legend += "<circle class=\"kpole\" fill=\"#333\" cx=\"" + num(x + 4) + "\" cy=\"" + num(y - 4) +
         "\" r=\"3\"/><path class=\"ktl\" stroke=\"#333\" fill=\"#333\" d=\"" +
         arrowPath({x + 4, y - 4}, {x + 24, y - 4}, 7) + "\"/>";
    legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">pole of the plane,</text>\n";
    legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y + 15) + "\">arrow: slip of the</text>\n";
    legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y + 30) + "\">hanging wall</text>\n";
    y += 52;
    if (someSenseUnknown(r)) {
      legend += "<circle class=\"kpole\" fill=\"#333\" cx=\"" + num(x + 14) + "\" cy=\"" + num(y - 4) +
           "\" r=\"3\"/><path class=\"ktl kline\" stroke=\"#333\" d=\"" + linePath({x + 14, y - 4}, {1, 0}, 11) + "\"/>";
      legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">sense unknown: a line</text>\n";
      y += 26;
    }
    if (r.phases) {
      legend += phaseKey(x, y, r, true);
    } else {
      legend += "<circle class=\"kpole\" fill=\"#fff\" stroke=\"#333\" cx=\"" + num(x + 4) + "\" cy=\"" + num(y - 4) +
           "\" r=\"3.6\"/><path class=\"pole-cross\" stroke=\"#333\" d=\"" + crossPath({x + 4, y - 4}, 2.5) + "\"/>";
      legend += "<text class=\"small\" x=\"" + num(x + 30) + "\" y=\"" + num(y) + "\">left out of the best</text>\n";
      y += 40;
      legend += colourBar(x, y, 130);
      y += 130;
    }
    y = legendFoot(legend, x, y, 36, size, o);
  }
  openNet(s, size, y, "tangent-lineation", false, o, arrowsOfShmax);
  s.reserve(s.size() + data.size() * 520 + legend.size() + 16384);
  // The arrows of every datum, then the poles over them: the poles' marks
  // are kept in their own text and written after.
  std::string poles;
  poles.reserve(data.size() * 200);
  {
    TextOut pole(poles), mark(s);
    for (int pass = 0; pass < 2; ++pass) {
      for (const DatumView& d : data) {
        const bool out = drawnOut(d);
        if (out == (pass == 1)) continue;
        const TangentLineation t = tangentLineation(d.normal, d.slip);
        const P2 p = n.at(t.pole);
        const P2 u = Net::dir(t.direction);
        const double len = 22 * scale;
        const std::string c = datumColour(d);
        const std::string_view fill = out ? std::string_view("#fff") : std::string_view(c);
        // A sense unknown: the lineation as a line through the pole, either way.
        mark << "<path ";
        if (!d.senseKnown) {
          writeDatumAttrs(mark, d, "tl line", c);
          mark << " d=\"";
          writeLinePath(mark, p, u, 0.6 * len);
        } else {
          writeDatumAttrs(mark, d, "tl", c);
          mark << " fill=\"" << fill << "\" d=\"";
          writeArrowPath(mark, p, {p.x + len * u.x, p.y + len * u.y}, 7 * scale);
        }
        mark << "\"/>\n";
        // A datum left out: a hollow pole in its colour with a cross.
        pole << "<circle class=\"pole";
        if (out) pole << " out";
        if (d.phase >= 0) pole << phaseClass(d);
        pole << "\" data-datum=\"";
        pole.integer(d.number) << "\" fill=\"" << fill << '"';
        if (out) pole << " stroke=\"" << c << '"';
        pole << " cx=\"";
        pole.num(p.x) << "\" cy=\"";
        pole.num(p.y) << "\" r=\"";
        pole.num((out ? 3.6 : 3) * scale) << "\"/>\n";
        if (out) {
          pole << "<path class=\"pole-cross";
          if (d.phase >= 0) pole << phaseClass(d);
          pole << "\" data-datum=\"";
          pole.integer(d.number) << "\" stroke=\"" << c << "\" d=\"";
          writeCrossPath(pole, p, 2.5 * scale);
          pole << "\"/>\n";
        }
      }
    }
  }
  s += poles;
  closeNet(s, n, r, o, tensor, arrowsOfShmax, {}, legend, y, "Tangent lineations, equal area, lower hemisphere",
           data.size(), "");
}

std::string tangentLineationSvg(const RunResult& r, const PlotOptions& o) {
  std::string s;
  writeTangentLineationSvg(s, r, o);
  return s;
}

}  // namespace graphics

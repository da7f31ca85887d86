// The map of a batch's sites with their SHmax and regime.
#include "graphics/site_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/svg_text.hpp"
#include "shared/run_result.hpp"

namespace graphics {

namespace {

// One regime of the colour key: the code matched against the findings, its stroke colour and its
// legend text.
struct RegimeKey {
  const char* code;
  const char* colour;
  const char* name;
};
// The order matters: regimeColour falls back to entry 5, and the key is laid out three to a row in
// this order.
constexpr RegimeKey kRegimes[] = {{"NF", "#d7191c", "normal"},           {"NS", "#f07f0f", "normal\xe2\x80\x93strike-slip"},
                                  {"SS", "#1a9641", "strike-slip"},      {"TS", "#12a4b8", "reverse\xe2\x80\x93strike-slip"},
                                  {"TF", "#1f4fd1", "reverse (thrust)"}, {"U", "#111111", "unknown"}};

// A longitude in [0, 360) or [-180, 180).
double wrapped(double lon, double from) { return from + std::fmod(std::fmod(lon - from, 360.0) + 360.0, 360.0); }

// A step of 1, 2 or 5 times a power of ten giving about five lines over SPAN.
double niceStep(double span) {
  // The step is the first of 1, 2, 5 or 10 times a power of ten that is not below a fifth of SPAN.
  // For example, a span of 37 gives raw 7.4 and a step of 10; a span of 12 gives raw 2.4 and a
  // step of 5.
  const double raw = span / 5;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * p) return m * p;
  }
  return 10 * p;
}

// Decimals that tell the lines of that step apart.
int decimalsFor(double step) { return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6); }

}  // namespace

// A code not in the table, or an empty one, gets the colour of U.
const char* regimeColour(const std::string& code) {
  for (const RegimeKey& k : kRegimes) {
    if (code == k.code) return k.colour;
  }
  return kRegimes[5].colour;
}

// Only rows with a completed result and findings are placed. The map is geographic as soon as any
// of them has both latitude and longitude.
SiteMap siteMap(const std::vector<SiteRow>& rows) {
  SiteMap m;
  std::vector<const SiteRow*> placed;
  for (const SiteRow& row : rows) {
    const RunResult* r = row.result;
    if (!r || !r->findings || !r->completed()) continue;
    placed.push_back(&row);
    m.geographic = m.geographic || (r->inputs.latitude && r->inputs.longitude);
  }
  struct Raw {
    const SiteRow* row;
    double a, b;  // longitude and latitude, or x and y
  };
  std::vector<Raw> raw;
  for (const SiteRow* row : placed) {
    const RunInputs& in = row->result->inputs;
    // In geographic mode, a site without latitude or longitude is counted as left out even if it
    // has x and y, and the other way about.
    if (m.geographic && in.latitude && in.longitude) raw.push_back({row, *in.longitude, *in.latitude});
    else if (!m.geographic && in.x && in.y) raw.push_back({row, *in.x, *in.y});
    else ++m.leftOut;
  }
  if (raw.empty()) {
    // With nothing to place, no left-out count is reported either.
    m.leftOut = 0;
    return m;
  }
  double scale = 1;
  if (m.geographic) {
    // The longitudes in whichever range keeps them closest together.
    double best = 1e9, from = -180;
    // Each range is tried in turn, and the one with the smaller longitude spread is kept; a tie
    // keeps [-180, 180). For example, 179 and -179 spread 358 in [-180, 180) but only 2 in [0,
    // 360), as 179 and 181.
    for (const double f : {-180.0, 0.0}) {
      double lo = 1e9, hi = -1e9;
      for (const Raw& p : raw) {
        lo = std::min(lo, wrapped(p.a, f));
        hi = std::max(hi, wrapped(p.a, f));
      }
      if (hi - lo < best - 1e-9) best = hi - lo, from = f;
    }
    double lo = 90, hi = -90;
    for (Raw& p : raw) {
      p.a = wrapped(p.a, from);
      lo = std::min(lo, p.b);
      hi = std::max(hi, p.b);
    }
    m.middleLatitude = (lo + hi) / 2;
    // East is longitude times the cosine of the middle latitude, so at 60 degrees one degree of
    // longitude is half as wide as one of latitude. The floor keeps polar sites from collapsing
    // onto one east value.
    scale = std::max(std::cos(m.middleLatitude * kDeg), 1e-3);
  }
  for (const Raw& p : raw) {
    const Findings& f = *p.row->result->findings;
    // The site's latitude is kept apart from its northing so that barDirection can correct bars
    // for it. In x and y mode it is 0.
    m.sites.push_back({p.row->name, p.a * scale, p.b, m.geographic ? p.b : 0, p.row->shmax, f.regimeCode});
  }
  return m;
}

// A unit vector on the picture, y down, along azimuth AZ. On the map one degree east is
// cos(MIDDLE) wide everywhere, but at latitude LAT it is really cos(LAT), so east is stretched by
// their ratio. For example, azimuth 45 at latitude 60 with a middle of 40 points about 57 degrees
// east of north.
P2 barDirection(double az, double lat, double middle, bool geographic) {
  double east = std::sin(az * kDeg);
  const double north = std::cos(az * kDeg);
  if (geographic) east *= std::cos(middle * kDeg) / std::max(std::cos(lat * kDeg), 1e-3);
  const double len = std::hypot(east, north);
  return {east / len, -north / len};
}

std::string siteMapSvg(const std::vector<SiteRow>& rows) {
  const SiteMap m = siteMap(rows);
  // Without any placed site there is no picture: the empty string.
  if (m.sites.empty()) return "";
  double e0 = 1e300, e1 = -1e300, n0 = 1e300, n1 = -1e300;
  for (const MapSite& s : m.sites) {
    e0 = std::min(e0, s.east), e1 = std::max(e1, s.east);
    n0 = std::min(n0, s.north), n1 = std::max(n1, s.north);
  }
  // A single site, or sites in a line, still get a square of some extent.
  const double least = std::max({e1 - e0, n1 - n0, m.geographic ? 0.02 : 1.0});
  const double spanE = std::max(e1 - e0, least / 4), spanN = std::max(n1 - n0, least / 4);
  const double cE = (e0 + e1) / 2, cN = (n0 + n1) / 2;
  const double boxW = 490, boxH = 340;
  // The smaller scale fits both spans within 490 by 340 px, using the same pixels per unit on both
  // axes.
  const double k = std::min(boxW / spanE, boxH / spanN);
  const double left = 70, right = 640, top = 30, pad = 36;
  // The frame's width is fixed from LEFT to RIGHT; its height follows the north span plus a pad
  // above and below.
  const double height = spanN * k + 2 * pad;
  const double bottom = top + height;
  const double midX = (left + right) / 2, midY = top + height / 2;
  auto X = [&](double e) { return midX + (e - cE) * k; };
  auto Y = [&](double n) { return midY - (n - cN) * k; };
  // Extents of the whole frame in map units, so that the graticule fills the frame and not only
  // the sites' box.
  const double eLo = cE - (midX - left) / k, eHi = cE + (right - midX) / k;
  const double nLo = cN - (bottom - midY) / k, nHi = cN + (midY - top) / k;

  std::string s = "<text class=\"head\" x=\"" + num(left) + "\" y=\"20\">Sites and their SHmax</text>\n";
  // Graticule: lines of whole steps, labelled outside the frame.
  const double scale = m.geographic ? std::max(std::cos(m.middleLatitude * kDeg), 1e-3) : 1;
  // East lines are stepped in longitude, unscaled, so that they fall on whole degrees. V is a
  // longitude, and V times SCALE is its map east.
  const double stepE = niceStep((eHi - eLo) / scale), stepN = niceStep(nHi - nLo);
  const char* const unit = m.geographic ? "\xc2\xb0" : "";
  std::string grid = "<g class=\"grid\">", labels;
  for (double v = std::ceil(eLo / scale / stepE) * stepE; v * scale <= eHi; v += stepE) {
    const double x = X(v * scale);
    grid += "<path d=\"M" + num(x) + "," + num(top) + "V" + num(bottom) + "\"/>";
    double shown = v;
    // Longitudes shifted into [0, 360) are labelled back in [-180, 180). For example, 190 is shown
    // as -170.
    if (m.geographic) shown = wrapped(v, -180);
    labels += "<text class=\"tiny\" x=\"" + num(x) + "\" y=\"" + num(bottom + 12) + "\" text-anchor=\"middle\">" +
              num(shown, decimalsFor(stepE)) + unit + "</text>";
  }
  for (double v = std::ceil(nLo / stepN) * stepN; v <= nHi; v += stepN) {
    const double y = Y(v);
    grid += "<path d=\"M" + num(left) + "," + num(y) + "H" + num(right) + "\"/>";
    labels += "<text class=\"tiny\" x=\"" + num(left - 4) + "\" y=\"" + num(y + 3) + "\" text-anchor=\"end\">" +
              num(v, decimalsFor(stepN)) + unit + "</text>";
  }
  s += grid + "</g>\n" + labels + "\n";
  s += "<rect class=\"prim\" x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(right - left) +
       "\" height=\"" + num(height) + "\"/>\n";
  s += "<text class=\"small\" x=\"" + num(right - 14) + "\" y=\"" + num(top + 16) + "\">N</text><path class=\"tick\" d=\"M" +
       num(right - 10) + "," + num(top + 36) + "V" + num(top + 20) + "\"/>\n";

  // Names are written only for 25 sites or fewer.
  const bool named = m.sites.size() <= 25;
  for (const MapSite& site : m.sites) {
    const std::string name = escapeXml(site.name);
    const double x = X(site.east), y = Y(site.north);
    const char* colour = regimeColour(site.regime);
    s += "<g class=\"site\" data-site=\"" + name + "\"><title>" + name + ": SHmax " +
         (site.shmax ? std::to_string(std::lround(*site.shmax) % 180) + "\xc2\xb0" : std::string("undetermined")) +
         ", " + escapeXml(site.regime) + "</title>";
    if (site.shmax) {
      const P2 d = barDirection(*site.shmax, site.latitude, m.middleLatitude, m.geographic);
      // The bar runs 15 px each way from the site, 30 px in all.
      const double h = 15;
      s += "<path class=\"shmax-bar\" stroke=\"" + std::string(colour) + "\" d=\"M" + num(x - h * d.x) + "," +
           num(y - h * d.y) + "L" + num(x + h * d.x) + "," + num(y + h * d.y) + "\"/>";
      s += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"1.8\" fill=\"#111\"/>";
    } else {
      // A site without SHmax gets an open ring in its regime's colour instead of a bar.
      s += "<circle class=\"no-shmax\" cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"5\" stroke=\"" + colour + "\"/>";
    }
    // The name above the point, on the side away from the nearer frame edge.
    if (named) {
      // A site in the frame's right half has its name to its left, anchored at its end, so that
      // the name stays inside.
      const bool leftward = x > (left + right) / 2;
      s += "<text class=\"site-name\" x=\"" + num(leftward ? x - 7 : x + 7) + "\" y=\"" + num(y - 7) + "\"" +
           (leftward ? " text-anchor=\"end\"" : "") + ">" + name + "</text>";
    }
    s += "</g>\n";
  }

  // The key: one bar of each regime, the undetermined mark, the projection.
  double y = bottom + 36;
  for (std::size_t i = 0; i < std::size(kRegimes); ++i) {
    // Columns of the key lie 190 px apart. The fourth entry starts a second row.
    const double x = left + static_cast<double>(i % 3) * 190;
    if (i == 3) y += 17;
    s += "<path class=\"shmax-bar\" stroke=\"" + std::string(kRegimes[i].colour) + "\" d=\"M" + num(x) + "," + num(y - 4) +
         "H" + num(x + 22) + "\"/><text class=\"small\" x=\"" + num(x + 28) + "\" y=\"" + num(y) + "\">" +
         kRegimes[i].code + " " + kRegimes[i].name + "</text>";
  }
  y += 20;
  s += "\n<circle class=\"no-shmax\" cx=\"" + num(left + 11) + "\" cy=\"" + num(y - 4) + "\" r=\"5\" stroke=\"#111\"/>"
       "<text class=\"small\" x=\"" + num(left + 28) + "\" y=\"" + num(y) + "\">SHmax undetermined</text>\n";
  y += 18;
  s += "<text class=\"small\" x=\"" + num(left) + "\" y=\"" + num(y) + "\">" +
       (m.geographic ? "Equirectangular, east scaled by cos " + num(m.middleLatitude, 1) +
                           "\xc2\xb0; SHmax bars along the local meridians"
                     : std::string("The tables' x and y, y taken as north")) +
       "</text>\n";
  if (m.leftOut > 0) {
    s += "<text class=\"small\" x=\"" + num(left) + "\" y=\"" + num(y + 15) + "\">" + std::to_string(m.leftOut) +
         (m.leftOut == 1 ? " site" : " sites") +
         (m.geographic ? " without latitude and longitude" : " without x and y") + " not drawn</text>\n";
  }
  // The picture grows downward to hold the key, with room for the left-out line when there is one.
  const double W = 660, H = y + (m.leftOut > 0 ? 24 : 10);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic site-map\" width=\"" + num(W, 0) + "\" height=\"" +
         num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) + "\">\n" + s + "</svg>\n";
}

}  // namespace graphics

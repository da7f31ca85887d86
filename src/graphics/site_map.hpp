#pragma once
// The map of a batch's sites: each site at its position, its SHmax as a bar
// through it and its regime as the bar's colour, as the World Stress Map
// draws stress data. No tiles and no network: a frame, a graticule's labels
// and the sites.
#include <optional>
#include <string>
#include <vector>

#include "graphics/page_options.hpp"

namespace graphics {

// Colour of a regime code (NF, NS, SS, TS, TF, U) on the map: the World
// Stress Map's red for normal faulting, green for strike slip, blue for
// thrust faulting, the mixed regimes between them, black for unknown.
const char* regimeColour(const std::string& code);

// A site placed on the map: east and north on the map's plane before
// scaling (degrees of longitude times the cosine of the middle latitude and
// degrees of latitude; or the table's x and y).
struct MapSite {
  std::string name;
  double east = 0, north = 0;
  double latitude = 0;  // geographic maps: where the bar's azimuth is turned to the map
  std::optional<double> shmax;
  std::string regime;  // code
};

struct SiteMap {
  bool geographic = false;  // latitude and longitude; else the tables' x and y
  double middleLatitude = 0;
  std::vector<MapSite> sites;
  int leftOut = 0;  // sites with an answer but no position of the map's kind
};

// The sites of ROWS with an answer and a position: by latitude and longitude
// when any site has both (longitudes taken in whichever of -180..180 or
// 0..360 keeps them closest), else by x and y; none when no site has either.
SiteMap siteMap(const std::vector<SiteRow>& rows);

// Screen direction (x right, y down, unit) of a bar of azimuth AZ at
// latitude LAT on an equirectangular map whose east is scaled by the cosine
// of MIDDLE: a step along the azimuth keeps its true north and east parts.
P2 barDirection(double az, double lat, double middle, bool geographic);

// The map as an <svg class="pic site-map">, each site a group of class
// "site" with data-site="NAME"; empty when no site has a position.
std::string siteMapSvg(const std::vector<SiteRow>& rows);

}  // namespace graphics

#pragma once
// The graphical report: one self-contained page (XHTML markup, inline SVG,
// no external file, no network, pictures visible without script), each
// picture as a standalone SVG document, and the index page of a batch.
#include <string>
#include <vector>

#include "graphics/page_options.hpp"
#include "shared/run_result.hpp"

namespace graphics {

// The page of one run: header (title, file names, extras.date), the answer
// (final tensor, R, regime, SHmax, mean deviation, data read and kept, the
// errors), the warnings, the four pictures, the per-datum table; a print
// style sheet for A4 and a small script for hover highlighting and sorting.
std::string htmlPage(const RunResult& r, const PageExtras& extras);

// A picture of pictures.hpp as a standalone SVG document (XML declaration,
// the style sheet inside), for papers and slides.
std::string standaloneSvg(const std::string& picture);

struct SvgFile {
  std::string name;  // "stereonet.svg", "tangent-lineation.svg", "mohr.svg", "histogram.svg"
  std::string text;  // standalone document
};
// Every picture of the page as a standalone document (for --svg DIR).
std::vector<SvgFile> svgFiles(const RunResult& r, const PageExtras& extras);
// The names of those files, in their order: stereonet.svg,
// tangent-lineation.svg, mohr.svg, histogram.svg.
const std::vector<std::string>& svgFileNames();

// The index of a batch: one row per site with its summary values, a link to
// its page and a small stereonet.
std::string batchIndexPage(const std::vector<SiteRow>& sites, const std::string& date = {});

}  // namespace graphics

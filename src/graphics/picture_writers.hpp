#pragma once
// The pictures of pictures.hpp written at the end of a text, the page's own:
// each picture's text is written once, where it stays, rather than built
// apart and copied in. The same text as the functions of pictures.hpp.
#include <string>

#include "graphics/page_options.hpp"
#include "shared/run_result.hpp"

namespace graphics {

void writeStereonetSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeTangentLineationSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeMohrSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeHistogramSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeRoseSvg(std::string& out, const RunResult& r, const PlotOptions& o);

}  // namespace graphics

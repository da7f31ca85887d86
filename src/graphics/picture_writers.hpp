#pragma once
// The pictures of pictures.hpp written at the end of a text, the page's own:
// each picture's text is written once, where it stays, rather than built
// apart and copied in. The same text as the functions of pictures.hpp.
#include <string>
#include <vector>

#include "graphics/page_options.hpp"
#include "graphics/result_view.hpp"
#include "shared/run_result.hpp"

namespace graphics {

void writeStereonetSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeTangentLineationSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeMohrSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeHistogramSvg(std::string& out, const RunResult& r, const PlotOptions& o);
void writeRoseSvg(std::string& out, const RunResult& r, const PlotOptions& o);

// The same with the data's view, dataView(r), built once for all the pictures
// of a page.
void writeStereonetSvg(std::string& out, const RunResult& r, const PlotOptions& o,
                       const std::vector<DatumView>& data);
void writeTangentLineationSvg(std::string& out, const RunResult& r, const PlotOptions& o,
                              const std::vector<DatumView>& data);
void writeMohrSvg(std::string& out, const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data);
void writeHistogramSvg(std::string& out, const RunResult& r, const PlotOptions& o,
                       const std::vector<DatumView>& data);
void writeRoseSvg(std::string& out, const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data);

}  // namespace graphics

#include "cli/outputs.hpp"

#include <cmath>
#include <cstdio>

#include "analysis/regime.hpp"
#include "run/report_file.hpp"

bool writeWhole(const std::string& path, const std::string& text, std::string& error) {
  if (path == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      error = systemReason();
      return false;
    }
    return true;
  }
  std::unique_ptr<ReportFile> file = ReportFile::create(path, error);
  if (!file) return false;
  if (std::fwrite(text.data(), 1, text.size(), file->stream()) != text.size()) {
    error = systemReason();
    file->keepFailed();
    return false;
  }
  return file->commit(error);
}

namespace {

std::string axis(const PrincipalAxis& a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03ld/%02ld", std::lround(a.azimuth) % 360, std::lround(a.plunge));
  return buf;
}

}  // namespace

std::string summaryLine(const RunResult& result) {
  const std::string& file = result.inputs.dataFile;
  if (!result.stage3 || !result.errors) return file + ": no result";
  const TensorBlock& t = *result.stage3;
  char tail[160];
  std::snprintf(tail, sizeof tail, ", R %.2f, mean deviation %.1f deg, %s",
                static_cast<double>(t.ratio), static_cast<double>(result.errors->meanDeviationDeg),
                std::string(analysis::regimeAsciiName(analysis::classifyRegime(t))).c_str());
  return file + ": sigma1 " + axis(t.sigma[0]) + ", sigma2 " + axis(t.sigma[1]) + ", sigma3 " +
         axis(t.sigma[2]) + tail;
}

#include "cli/outputs.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "analysis/regime.hpp"
#include "analysis/shmax.hpp"
#include "graphics/html_page.hpp"
#include "layout/atomic_file.hpp"

bool writeWhole(const std::string& path, const std::string& text, std::string& error) {
  if (path == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      error = layout::systemReason();
      return false;
    }
    return true;
  }
  std::unique_ptr<layout::AtomicFile> file = layout::AtomicFile::create(path, error);
  if (!file) return false;
  if (std::fwrite(text.data(), 1, text.size(), file->stream()) != text.size()) {
    error = layout::systemReason();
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

std::string todaysDate() {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) now = static_cast<std::time_t>(std::atoll(epoch));
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

graphics::PageExtras pageExtras(const RunResult& result) {
  graphics::PageExtras extras;
  extras.date = todaysDate();
  extras.program = "quenor " QUENOR_VERSION;
  if (result.stage3) {
    extras.regime = std::string(analysis::regimeName(analysis::classifyRegime(*result.stage3)));
    extras.shmax = analysis::shmaxAzimuth(*result.stage3);
  }
  return extras;
}

bool writePictures(const RunResult& result, const std::string& page, const std::string& svgDir,
                   std::string& error) {
  const graphics::PageExtras extras = pageExtras(result);
  if (!page.empty() && !writeWhole(page, graphics::htmlPage(result, extras), error)) {
    error = page + ": " + error;
    return false;
  }
  if (svgDir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(svgDir, ec);
  if (ec) {
    error = svgDir + ": " + ec.message();
    return false;
  }
  for (const graphics::SvgFile& f : graphics::svgFiles(result, extras)) {
    const std::string path = (std::filesystem::path(svgDir) / f.name).string();
    if (!writeWhole(path, f.text, error)) {
      error = path + ": " + error;
      return false;
    }
  }
  return true;
}

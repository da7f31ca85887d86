/*
 * Formats messages for standard error, writes outputs whole, and builds a site's summary line and
 * graphical report. writeOutput sits on writeWhole and chooses PATH or PATH.failed from the run's
 * outcome. writePictures builds pageExtras (date, program, regime, calibrated and bootstrap cones)
 * once and feeds it to the HTML page and every SVG file, each written through writeOutput,
 * stopping at the first file that fails.
 */
#include "cli/outputs.hpp"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numbers>

#include "graphics/html_page.hpp"
#include "graphics/result_view.hpp"
#include "layout/atomic_file.hpp"
#include "layout/message_text.hpp"
#include "shared/space_vector.hpp"

namespace cli {

void tell(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  // The first vsnprintf only measures the length and consumes ARGS, so the second pass formats
  // from the copy AGAIN.
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative n (an encoding error) leaves the text empty; size()+1 lets vsnprintf put its
  // terminating zero in the string's own final byte.
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::string line = layout::messageLines(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool writeWhole(const std::string& path, const std::string& text, std::string& error) {
  if (path == "-") {
    // Standard output cannot be replaced whole, so a short write or a failed flush is the only
    // failure reported there.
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
    // A partial text is kept as failed rather than committed under PATH.
    file->keepFailed();
    return false;
  }
  return file->commit(error);
}

bool writeOutput(const std::string& path, const std::string& text, bool runFailed, std::string& error) {
  // Standard output and the null device take the text directly, whatever the run's outcome.
  if (path == "-" || path == "/dev/null") return writeWhole(path, text, error);
  if (runFailed) return writeWhole(path + ".failed", text, error);
  if (!writeWhole(path, text, error)) return false;
  std::error_code ignored;
  // A NAME.failed left by an earlier run is removed only after the new file is written; a failed
  // removal is ignored.
  std::filesystem::remove(path + ".failed", ignored);
  return true;
}

std::string siteOf(const RunResult& result) {
  const RunInputs& in = result.inputs;
  return layout::messageText(in.station.empty() ? in.dataFile : in.dataFile + ", station " + in.station);
}

std::string summaryLine(const RunResult& result) {
  const std::string file = siteOf(result);
  if (!result.findings) return file + ": no result";
  const Findings& f = *result.findings;
  std::string axes;
  for (int k = 0; k < 3; ++k) {
    const PrincipalAxis& a = f.tensor.sigma[k];
    axes += std::string(k ? ", " : "") + "sigma" + std::to_string(k + 1) + " " +
            graphics::lineText(a.azimuth, a.plunge);
  }
  // 160 bytes hold the fixed text and its numbers; snprintf truncates a very long regime rather
  // than overflowing.
  char tail[160];
  std::snprintf(tail, sizeof tail, ", R %.2f, mean deviation %.1f deg, %s, %d of %d data kept",
                static_cast<double>(f.tensor.ratio), f.meanDeviationDeg, f.regimeAscii.c_str(), f.IND,
                static_cast<int>(result.data.size()));
  return file + ": " + axes + tail;
}

std::string todaysDate() {
  std::time_t now = std::time(nullptr);
  // When set, the variable replaces the clock; atoll gives 0, the date 1970-01-01, for text that
  // is not a number. The date is in UTC.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) now = static_cast<std::time_t>(std::atoll(epoch));
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

namespace {

// The calibrated errors of the answer as cones: the azimuth error a turns the
// axis by a cos(plunge) on the sphere, the plunge error b by b; the circle
// that holds 68 % of a circular normal law of the same mean square,
// 1.5096 sqrt((a'^2 + b^2)/2) = 1.0675 sqrt(a'^2 + b^2). Absent when the
// answer has no errors of its own or one is unbounded.
std::optional<graphics::CalibratedErrors> calibratedCones(const RunResult& result) {
  if (!result.findings || !result.findings->errors) return std::nullopt;
  const AnswerErrors& e = *result.findings->errors;
  graphics::CalibratedErrors c;
  c.level = "68 %";
  for (int k = 0; k < 3; ++k) {
    // Example: an azimuth error of 10 deg on an axis plunging 60 deg moves it 10 cos 60 = 5 deg;
    // with a plunge error of 12 deg the cone is 1.0675 * sqrt(25 + 144) = 13.9 deg.
    const double a = e.azimuthDeg[k] *
                     std::cos(space::radians(result.findings->tensor.sigma[k].plunge));
    const double b = e.plungeDeg[k];
    c.axisDeg[static_cast<std::size_t>(k)] = 1.0675 * std::sqrt(a * a + b * b);
    // One non-finite cone, or a non-finite R, drops the calibrated errors altogether rather than
    // drawing only part of them.
    if (!std::isfinite(c.axisDeg[static_cast<std::size_t>(k)])) return std::nullopt;
  }
  c.R = e.R;
  if (!std::isfinite(c.R)) return std::nullopt;
  return c;
}

// The bootstrap's resampled axes and its 68 % cones and interval of R.
std::optional<graphics::BootstrapResult> bootstrapCones(const RunResult& result) {
  if (!result.bootstrap) return std::nullopt;
  const BootstrapSummary& b = *result.bootstrap;
  graphics::BootstrapResult g;
  g.level = "68 %";
  for (const ResampledTensor& t : b.samples) {
    std::array<graphics::Line, 3> axes;
    for (std::size_t k = 0; k < 3; ++k) axes[k] = graphics::lineOf({t.axes[k][0], t.axes[k][1], t.axes[k][2]});
    g.samples.push_back(axes);
  }
  for (std::size_t k = 0; k < 3; ++k) g.coneDeg[k] = b.cone68Deg[k];
  g.Rlow = b.R68[0];
  g.Rhigh = b.R68[1];
  return g;
}

}  // namespace

graphics::PageExtras pageExtras(const RunResult& result) {
  graphics::PageExtras extras;
  extras.date = todaysDate();
  extras.program = "quenor " QUENOR_VERSION;
  if (result.findings) {
    extras.regime = result.findings->regimeName;
    extras.shmax = result.findings->shmaxAzimuth;
    extras.shmaxNote = result.findings->shmaxUndetermined;
  }
  extras.calibrated = calibratedCones(result);
  extras.bootstrap = bootstrapCones(result);
  return extras;
}

bool writePictures(const RunResult& result, const std::string& page, const std::string& svgDir,
                   std::string& error, const PictureChoices& choices) {
  graphics::PageExtras extras = pageExtras(result);
  extras.friction = choices.friction;
  extras.nets = choices.nets;
  // Every file of a run that did not complete goes to NAME.failed.
  const bool failed = !result.completed();
  if (!page.empty() && !writeOutput(page, graphics::htmlPage(result, extras), failed, error)) {
    error = page + ": " + error;
    return false;
  }
  if (svgDir.empty()) return true;
  std::error_code ec;
  // Missing parent folders are made too, and an SVGDIR that already exists is not an error.
  std::filesystem::create_directories(svgDir, ec);
  if (ec) {
    error = svgDir + ": " + ec.message();
    return false;
  }
  for (const graphics::SvgFile& f : graphics::svgFiles(result, extras)) {
    const std::string path = (std::filesystem::path(svgDir) / f.name).string();
    // The first SVG that fails ends the loop; those already written stay.
    if (!writeOutput(path, f.text, failed, error)) {
      error = path + ": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace cli

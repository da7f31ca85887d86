#pragma once
// What the command line writes besides the report: result files and the
// one-line summary of a site.
#include <string>

#include "graphics/page_options.hpp"
#include "shared/run_result.hpp"

namespace cli {

// A message on standard error, formatted as printf formats: one message per
// line, each line's bytes made printable (a file named with a terminal
// escape shows it as \x1B), a line feed at its end.
void tell(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes TEXT to PATH whole or not at all ("-": standard output). False with
// the reason when it could not.
bool writeWhole(const std::string& path, const std::string& text, std::string& error);

// An output of a run: written to PATH after a whole run, and a NAME.failed
// left by an earlier run removed; after a failed run written to
// PATH.failed instead, so that the previous PATH, which agrees with the
// previous report, stays as it was. Standard output takes either.
bool writeOutput(const std::string& path, const std::string& text, bool runFailed, std::string& error);

// "site.dat: sigma1 250/81, sigma2 070/09, sigma3 340/00, R 0.30, mean
// deviation 5.2 deg, normal faulting" for a whole run.
std::string summaryLine(const RunResult& result);

// The site of a run in messages: its data file, "faults.csv, station LM2"
// for a station of a table, its bytes made printable.
std::string siteOf(const RunResult& result);

// Today's date, yyyy-mm-dd (SOURCE_DATE_EPOCH when set, for reproducible pages).
std::string todaysDate();

// What the graphical report shows beside the result: regime, SHmax, date, program.
graphics::PageExtras pageExtras(const RunResult& result);

// The graphical report of a site: the page to PAGE (when not empty) and each
// picture as a standalone SVG into SVGDIR (when not empty). False with the
// reason when a file could not be written.
// Written as writeOutput writes: to NAME.failed after a failed run.
// The choices of the pictures (--friction, --plot).
struct PictureChoices {
  double friction = graphics::kDefaultFriction;
  graphics::NetChoice nets = graphics::NetChoice::Both;
};
bool writePictures(const RunResult& result, const std::string& page, const std::string& svgDir,
                   std::string& error, const PictureChoices& choices = {});

}  // namespace cli

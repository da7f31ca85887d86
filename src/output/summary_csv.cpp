// Summary record of one site. The columns are those of the result object of
// the JSON: the answer's axes, R, mean deviation, regime (plain ASCII name)
// and SHmax azimuth (empty when undetermined). data_selected counts the data
// the selection kept for the run, data_kept those among the IND best fitting
// the answer.
#include "output/summary_csv.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "output/float_text.hpp"
#include "output/utf8_text.hpp"
#include "shared/run_result.hpp"

namespace output {

namespace {

const char* const kColumns[] = {
    "file",           "title",          "data_read",      "data_selected",  "data_kept",
    "sigma1_azimuth", "sigma1_plunge",  "sigma2_azimuth", "sigma2_plunge",  "sigma3_azimuth",
    "sigma3_plunge",  "R",              "mean_deviation_deg", "regime",     "shmax_azimuth",
    "warnings",       "status",         "error",
    // The site: a table's station and position (empty where not given).
    "station",        "latitude",       "longitude",      "x",              "y",
    // The confidence of the answer (empty: undetermined, or no answer).
    "confidence",     "sigma1_cone68",  "sigma1_cone95",  "sigma2_cone68",  "sigma2_cone95",
    "sigma3_cone68",  "sigma3_cone95",  "R68_low",        "R68_high",       "R95_low",
    "R95_high",
    // With --phases: the number of phases on every record of the site, and
    // on a phase's own record its id (empty on the site's record).
    "phases",         "phase",
    // Back-tilted data (--bedding, or a table's bedding columns): the tilt
    // test, on every record of the site.
    "tilt_better",    "misfit_before",  "misfit_after"};
constexpr std::size_t kStatus = 16, kError = 17, kStation = 18, kConfidence = 23, kTilt = 36;
static_assert(std::size(kColumns) == kTilt + 3);

std::string realField(float x) { return std::isfinite(x) ? floatText(x) : std::string(); }

// A coordinate as the table gave it: the fewest decimals that read back to
// the same double, never an exponent.
std::string doubleField(double x) {
  char buf[400];
  for (int decimals = 0; decimals <= 17; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  return buf;
}

// The answer's columns from data_kept to shmax_azimuth.
void answerFields(std::vector<std::string>& f, std::int32_t kept, const TensorBlock& t, double meanDeviationDeg,
                  const std::string& regime, const std::optional<double>& shmax) {
  f.push_back(std::to_string(kept));
  for (const PrincipalAxis& axis : t.sigma) {
    f.push_back(realField(axis.azimuth));
    f.push_back(realField(axis.plunge));
  }
  f.push_back(realField(t.ratio));
  f.push_back(realField(static_cast<float>(meanDeviationDeg)));
  f.push_back(regime);
  f.push_back(shmax ? realField(static_cast<float>(*shmax)) : std::string());
}

// The confidence's columns (none when there is no confidence).
void confidenceFields(std::vector<std::string>& f, const std::optional<Confidence>& confidence) {
  if (!confidence) {
    f.resize(f.size() + 11);
    return;
  }
  const Confidence& c = *confidence;
  const auto angle = [](double deg) { return std::isfinite(deg) ? realField(static_cast<float>(deg)) : std::string(); };
  f.push_back(c.method);
  for (int k = 0; k < 3; ++k) {
    f.push_back(angle(c.cone68Deg[k]));
    f.push_back(angle(c.cone95Deg[k]));
  }
  for (const double v : {c.R68[0], c.R68[1], c.R95[0], c.R95[1]}) f.push_back(realField(static_cast<float>(v)));
}

// The tilt test's columns (empty without back-tilting, or without an answer).
std::vector<std::string> tiltFields(const std::optional<TiltTest>& t) {
  if (!t) return std::vector<std::string>(3);
  const auto misfit = [](const std::optional<double>& m) {
    return m && std::isfinite(*m) ? realField(static_cast<float>(*m)) : std::string();
  };
  return {t->better, misfit(t->misfitBefore), misfit(t->misfitAfter)};
}

std::string record(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  return line + '\n';
}

}  // namespace

std::string summaryCsvPendingRow(std::string_view dataFile, std::string_view station) {
  std::vector<std::string> f(std::size(kColumns));
  f.front() = utf8Text(dataFile);
  f[kStatus] = "pending";
  f[kError] = "not finished: the batch is running, or was interrupted before this site ended";
  f[kStation] = utf8Text(station);
  return record(f);
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string summaryCsvHeader() { return record(std::vector<std::string>(std::begin(kColumns), std::end(kColumns))); }

std::string summaryCsvRow(const RunResult& run, std::string_view dataFile) {
  std::vector<std::string> f;
  f.push_back(utf8Text(dataFile));
  f.push_back(utf8Text(run.inputs.title));
  f.push_back(std::to_string(run.dataRead));
  f.push_back(std::to_string(run.data.size()));
  if (run.findings) {
    const Findings& a = *run.findings;
    answerFields(f, a.IND, a.tensor, a.meanDeviationDeg, a.regimeAscii, a.shmaxAzimuth);
  } else {
    f.emplace_back("0");
    f.resize(f.size() + 10);
  }

  f.push_back(std::to_string(run.warnings.size()));
  const bool ok = run.completed();
  f.emplace_back(ok ? "ok" : "failed");
  // Several messages, one per line on standard error, joined with "; ".
  std::string error = ok ? std::string() : utf8Text(run.error);
  for (std::size_t at; (at = error.find('\n')) != std::string::npos;) error.replace(at, 1, "; ");
  f.push_back(error);
  f.push_back(utf8Text(run.inputs.station));
  for (const std::optional<double>* v : {&run.inputs.latitude, &run.inputs.longitude, &run.inputs.x, &run.inputs.y})
    f.push_back(v->has_value() ? doubleField(**v) : std::string());
  confidenceFields(f, run.findings ? run.findings->confidence : std::nullopt);
  const std::vector<std::string> tilt = tiltFields(run.tilt);
  if (!run.phases) {
    f.resize(kTilt);
    f.insert(f.end(), tilt.begin(), tilt.end());
    return record(f);
  }
  // The site's record, then one per phase: the site's columns, with the
  // phase's tensor, members (data_kept) and confidence.
  const std::string phases = std::to_string(run.phases->chosenK);
  f.push_back(phases);
  f.emplace_back();
  f.insert(f.end(), tilt.begin(), tilt.end());
  std::string records = record(f);
  for (const StressPhase& p : run.phases->phases) {
    std::vector<std::string> g(f.begin(), f.begin() + 4);
    answerFields(g, p.members, p.tensor, p.meanDeviationDeg, p.regimeAscii, p.shmaxAzimuth);
    g.insert(g.end(), f.begin() + static_cast<std::ptrdiff_t>(g.size()), f.begin() + kConfidence);
    confidenceFields(g, p.confidence);
    g.push_back(phases);
    g.push_back(std::to_string(p.id));
    g.insert(g.end(), tilt.begin(), tilt.end());
    records += record(g);
  }
  return records;
}

}  // namespace output

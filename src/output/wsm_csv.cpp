// Records of the World Stress Map's fields from a run's findings.
#include "output/wsm_csv.hpp"

#include <cmath>
#include <cstdio>

#include "output/summary_csv.hpp"
#include "shared/run_result.hpp"

namespace output {

namespace {

// Degrees to the micro-degree (about 0.1 m), trailing zeros dropped: a
// longitude brought into range reads as the table wrote it, not as
// 350.1 - 360 computes.
std::string degreesField(double deg) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", deg);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::optional<WsmRecord> wsmRecord(const RunResult& run, std::string_view id) {
  if (!run.completed() || !run.findings) return std::nullopt;
  const Findings& f = *run.findings;
  WsmRecord out;
  out.id = std::string(id);
  if (run.inputs.latitude && run.inputs.longitude) {
    out.latitude = *run.inputs.latitude;
    double lon = std::fmod(*run.inputs.longitude, 360.0);
    if (lon >= 180) lon -= 360;
    if (lon < -180) lon += 360;
    out.longitude = lon;
  }
  if (f.shmaxAzimuth) out.azimuth = static_cast<int>(std::lround(*f.shmaxAzimuth) % 180);
  out.regime = f.regimeCode.empty() ? "U" : f.regimeCode;
  for (const DatumFinding& d : f.data) out.data += d.kept;
  return out;
}

std::string wsmCsvHeader() { return "ID,LAT,LON,AZI,TYPE,REGIME,NUMBER\n"; }

std::string wsmCsvRow(const WsmRecord& r) {
  return csvField(r.id) + "," + (r.latitude ? degreesField(*r.latitude) : "") + "," +
         (r.longitude ? degreesField(*r.longitude) : "") + "," + (r.azimuth ? std::to_string(*r.azimuth) : "") +
         ",GFI," + r.regime + "," + std::to_string(r.data) + "\n";
}

}  // namespace output

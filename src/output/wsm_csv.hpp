#pragma once
// The sites of a batch in the World Stress Map's fields, one CSV record per
// site with an answer (RFC 4180 quoting, UTF-8, each record ended by a line
// feed):
//
//   ID,LAT,LON,AZI,TYPE,REGIME,NUMBER
//
// ID the site's name in the batch; LAT and LON in degrees as the table gave
// them (longitude brought into -180 to 180), empty where the table gave no
// latitude and longitude; AZI the SHmax azimuth in whole degrees, 0 to 179,
// empty when undetermined; TYPE "GFI" (geological fault-slip inversion);
// REGIME the code of the answer's regime (NF, NS, SS, TS, TF, U); NUMBER the
// data the answer fits, those kept in the misfit. No quality rank: the
// compilation's rule for it is not implemented here.
#include <optional>
#include <string>
#include <string_view>

struct RunResult;

namespace output {

struct WsmRecord {
  std::string id;
  std::optional<double> latitude, longitude;
  std::optional<int> azimuth;
  std::string regime;
  int data = 0;
};

// The record of a site; none when its run reached no answer.
std::optional<WsmRecord> wsmRecord(const RunResult& run, std::string_view id);

// The header record and one record, line feeds included.
std::string wsmCsvHeader();
std::string wsmCsvRow(const WsmRecord& record);

}  // namespace output

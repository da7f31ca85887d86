#pragma once
// The batch summary: one CSV row per site, and with --phases one more per
// stress phase (RFC 4180 quoting, UTF-8, each record ended by a line feed).
//
//   file,title,data_read,data_selected,data_kept,sigma1_azimuth,sigma1_plunge,
//   sigma2_azimuth,sigma2_plunge,sigma3_azimuth,sigma3_plunge,R,
//   mean_deviation_deg,regime,shmax_azimuth,warnings,status,error,
//   station,latitude,longitude,x,y,confidence,sigma1_cone68,...,R95_high,
//   phases,phase,tilt_better,misfit_before,misfit_after
//
// Reals as in the JSON result (the shortest decimal of the single-precision
// value); a field with nothing to show (a failed run, an undefined SHmax, a
// value that is not finite) is empty.
#include <string>
#include <string_view>

struct RunResult;

namespace output {

// The header record, line feed included.
std::string summaryCsvHeader();
// The record of one site, line feed included, followed by one record for each
// of its stress phases when the data were separated. run may be a failed run
// holding only its inputs and its error; dataFile is the name written in "file".
std::string summaryCsvRow(const RunResult& run, std::string_view dataFile);
// The record of a site of the batch not finished yet, status "pending": what
// summary.csv holds for it while the batch runs, and after an interruption.
std::string summaryCsvPendingRow(std::string_view dataFile, std::string_view station = {});
// One field: enclosed in double quotes, with each quote doubled, when it holds
// a comma, a double quote, a carriage return or a line feed; else as it is.
std::string csvField(std::string_view text);

}  // namespace output

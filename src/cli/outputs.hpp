#pragma once
// What the command line writes besides the report: result files and the
// one-line summary of a site.
#include <string>

#include "shared/run_result.hpp"

// Writes TEXT to PATH whole or not at all ("-": standard output). False with
// the reason when it could not.
bool writeWhole(const std::string& path, const std::string& text, std::string& error);

// "site.dat: sigma1 250/81, sigma2 070/09, sigma3 340/00, R 0.30, mean
// deviation 5.2 deg, normal faulting" for a whole run.
std::string summaryLine(const RunResult& result);

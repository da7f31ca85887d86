#pragma once
// Reads the whole data file (unit 4): title, kept data turned into NORMAL and
// STRIE, echo into the report when IECHO is nonzero. Writes TIR, MODI1, run.MODI2.
struct RunContext;

namespace data {
void GEOLOG(RunContext& run);

}  // namespace data

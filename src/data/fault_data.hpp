#pragma once
// Reads the whole data file (unit 4): title, kept data turned into NORMAL and
// STRIE, echo into the report when IECHO is nonzero. Writes TIR, MODI1, MODI2.
void GEOLOG();

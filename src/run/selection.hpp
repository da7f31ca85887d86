#pragma once
// Reads the selection part of the parameters file (unit 3): writes EEETC, EEET.
void ENREG();

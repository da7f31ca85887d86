#pragma once
struct RunContext;

namespace report {
// Mohr-circle character plot of the best-fitting data under MEC's tensor.
void MOHR(RunContext& run);

}  // namespace report

#pragma once
// The findings of a run's answer (shared/run_result.hpp: Findings), computed
// once from the answer's results block: every datum's deviation, rank and
// kept flag under it, its misfit and histogram, regime and SHmax with whether
// SHmax is determined, and the errors when they belong to its axes.
#include <optional>
#include <string>

#include "analysis/instability.hpp"
#include "shared/run_result.hpp"
#include "verify/slip_misfit.hpp"

namespace verify {

// The least-squares errors of the report divided by sqrt(N - 4); absent when
// N <= 4.
std::optional<AnswerErrors> calibratedErrors(const LeastSquaresErrors& e);

// The findings of ANSWER (a results block in canonical form) on the data of F,
// whose IND the misfit keeps. R: the completed run (its data, its four-stage
// tensor, its least-squares errors and bootstrap). FRICTION: the friction
// coefficient of the data's instability.
Findings findAnswer(const RunResult& r, const TensorBlock& answer, const std::string& source, SlipMisfit& f,
                    double friction = analysis::kDefaultFriction);

// The tensor -S of ANSWER (sigma1 and sigma3 exchanged, R -> 1 - R), its
// misfits those of F.
OppositeTensor oppositeOf(const TensorBlock& answer, SlipMisfit& f);

// Which tensor is the answer of a completed run: the recommended tensor when
// the verification has weighed it (r.recommended), else the report's final
// tensor. Fills r.findings with its findings; a run without a final tensor
// has none. With no datum of known sense, the findings hold the opposite
// tensor too.
void settleAnswer(RunResult& r, double friction = analysis::kDefaultFriction);

}  // namespace verify

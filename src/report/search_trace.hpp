#pragma once
// The report's records of the search's course: the minimiser's trace, the
// least squares' iterations and its closing estimates.
#include "search/least_squares.hpp"
#include "search/minimiser.hpp"

struct RunContext;

namespace report {

// The minimiser's trace written to the report (IMP 1).
class ReportMinimiserTrace final : public search::MinimiserTrace {
 public:
  explicit ReportMinimiserTrace(RunContext& run) : run_(run) {}
  void start(int K, float F0) override;
  void steps(int NPAR, const Vec4& E) override;
  void point(int NPAR, const Vec4& X) override;
  void success(int K, float F) override;
  void failure(int K, float F) override;
  void rotation(int NPAR, float ALFA1, float ALF23, const Mat4& V) override;

 private:
  RunContext& run_;
};

// The least squares' iterations written to the report (IMP 1).
class ReportLeastSquaresTrace final : public search::LeastSquaresTrace {
 public:
  explicit ReportLeastSquaresTrace(RunContext& run) : run_(run) {}
  void quadraticForm(float FQ, int IT) override;
  void decomposition(const Vec4& WS, const Mat4& VS) override;
  void kept(int NK) override;
  void parameter(int p, float value) override;

 private:
  RunContext& run_;
};

// The least squares' closing records: the last trial's parameters (IMP not
// 0), the mean deviation, the errors of the axes and of R.
void writeLeastSquaresEnd(RunContext& run, const search::LeastSquaresOutcome& out, int IMP);

}  // namespace report

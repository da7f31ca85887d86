/*
 * Writes the search's callbacks onto REPORT_UNIT. ReportMinimiserTrace and ReportLeastSquaresTrace
 * hold only a reference to the run, and each method writes one fixed-format group of records.
 * writeLeastSquaresEnd writes the closing estimates. No state is kept between calls, so the
 * records appear on the report in the order the search calls these methods.
 */
#include "report/search_trace.hpp"

#include <cstdint>

#include "layout/io.hpp"
#include "context/run_context.hpp"

using namespace search;

namespace report {

namespace {


// Labels 1..NPAR of the parameter columns.
IVec4 labels() { return IVec4{{1, 2, 3, 4}}; }

}  // namespace

// start and success share the K/F0 layout; start adds a blank record before it.
void ReportMinimiserTrace::start(int K, float F0) {
  const std::int32_t k = K;
  layout::write(run_.io, REPORT_UNIT, "(/T3,'K=',I3,T20,'F0=',E11.4/)", k, F0);
}

// labels supplies four column numbers, so only NPAR values up to 4 get a label each.
void ReportMinimiserTrace::steps(int NPAR, const Vec4& E) {
  const IVec4 LAB = labels();
  layout::write(run_.io, REPORT_UNIT, "(/T14,15('I=',I2,6X))", layout::integers(LAB.data(), NPAR));
  layout::write(run_.io, REPORT_UNIT, "(/T6,'E(I)=',T11,15(F9.4,1X)/)", layout::reals(E.data(), NPAR));
}

void ReportMinimiserTrace::point(int NPAR, const Vec4& X) {
  const IVec4 LAB = labels();
  layout::write(run_.io, REPORT_UNIT, "(/T14,15('I=',I2,6X))", layout::integers(LAB.data(), NPAR));
  layout::write(run_.io, REPORT_UNIT, "(T6,'X(I)=',T11,15(F9.4,1X)//)", layout::reals(X.data(), NPAR));
}

void ReportMinimiserTrace::success(int K, float F) {
  const std::int32_t k = K;
  layout::write(run_.io, REPORT_UNIT, "( T3,'K=',I3,T20,'F0=',E11.4/)", k, F);
}

// failure writes ECHEC and then the same K/F0 line that success writes.
void ReportMinimiserTrace::failure(int K, float F) {
  const std::int32_t k = K;
  layout::write(run_.io, REPORT_UNIT, "(T12,'ECHEC')");
  layout::write(run_.io, REPORT_UNIT, "( T3,'K=',I3,T20,'F0=',E11.4/)", k, F);
}

void ReportMinimiserTrace::rotation(int NPAR, float ALFA1, float ALF23, const Mat4& V) {
  const IVec4 LAB = labels();
  layout::write(run_.io, REPORT_UNIT, "(/T5,'ROTATION DES AXES'/)");
  layout::write(run_.io, REPORT_UNIT, "(T5,'ALFA1=',F9.4,T25,'ALF2/ALFA3=',F9.4/)", ALFA1, ALF23);
  layout::write(run_.io, REPORT_UNIT, "(/T3,'V(I,J)=',T14,15('I=',I2,6X))",
                layout::integers(LAB.data(), NPAR));
  // Row J prints V(1..NPAR, J) from a pointer and a count, so these entries lie next to each other
  // in Mat4's storage.
  for (std::int32_t J = 1; J <= NPAR; ++J) {
    layout::write(run_.io, REPORT_UNIT, "(T5,'J=',I2,5X,15(F9.4,1X))", J, layout::reals(&V(1, J), NPAR));
  }
}

void ReportLeastSquaresTrace::quadraticForm(float FQ, int IT) {
  const std::int32_t it = IT;
  layout::write(run_.io, REPORT_UNIT, "(/,1X,'FORME QUADRATIQUE ',E14.3,' AVANT IT',I3)", FQ, it);
}

void ReportLeastSquaresTrace::decomposition(const Vec4& WS, const Mat4& VS) {
  // Each index 1 to 4 is written as a 32-bit integer before its eigenvalue, giving four label and
  // value pairs on one record.
  const std::int32_t one = 1, two = 2, three = 3, four = 4;
  layout::write(run_.io, REPORT_UNIT, "(/,2X,'V.PROPRES',4(I3,2X,E14.5))", one, WS(1), two, WS(2),
                three, WS(3), four, WS(4));
  for (int k = 1; k <= 4; ++k) {
    layout::write(run_.io, REPORT_UNIT, "(11X,4(5X,F14.5))", VS(k, 1), VS(k, 2), VS(k, 3), VS(k, 4));
  }
}

void ReportLeastSquaresTrace::kept(int NK) {
  const std::int32_t nk = NK;
  layout::write(run_.io, REPORT_UNIT, "(/,2X,'ON CONSERVE',I3,' V. PROPRES')", nk);
}

void ReportLeastSquaresTrace::parameter(int p, float value) {
  const std::int32_t pp = p;
  layout::write(run_.io, REPORT_UNIT, "(2X,'PARAM NO ',I3,' = ',E14.5)", pp, value);
}

void writeLeastSquaresEnd(RunContext& run, const LeastSquaresOutcome& out, int IMP) {
  // The last trial's four parameters appear only when IMP is nonzero; the mean deviation and the
  // errors are always written.
  if (IMP != 0) {
    for (std::int32_t p = 1; p <= 4; ++p) {
      layout::write(run.io, REPORT_UNIT, "(2X,'PARAM NO ',I3,' = ',E14.5)", p, out.PTRY(p));
    }
  }
  layout::write(run.io, REPORT_UNIT, "(////,2X,'ECART MOYEN EN DEGRES',F10.5,//)", out.ECMOY);
  for (std::int32_t k = 1; k <= 3; ++k) {
    layout::write(run.io, REPORT_UNIT,
                  "(2X,'COMP NO',I2,'   ERR SUR DIREC',F6.1,'   ERR SUR PEND',F6.1)", k,
                  out.ERRD[k - 1], out.ERRP[k - 1]);
  }
  layout::write(run.io, REPORT_UNIT, "(1X,//,'     ERREUR SUR R    ',E10.2)", out.ERRR);
}

}  // namespace report

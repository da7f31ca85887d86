// The run driver: console settings and banner, the three files, the
// parameters and the data, then the four stages of the stress-tensor search
// in their fixed order, the report's frame around them, and the closing.
#include "run/driver.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "data/fault_data.hpp"
#include "layout/io.hpp"
#include "layout/message_text.hpp"
#include "model/misfit.hpp"
#include "model/starting_tensor.hpp"
#include "model/tensor.hpp"
#include "report/histogram.hpp"
#include "report/mohr_plot.hpp"
#include "report/results_block.hpp"
#include "report/schmidt_plot.hpp"
#include "report/search_trace.hpp"
#include "run/parameters_file.hpp"
#include "run/data_input.hpp"
#include "search/least_squares.hpp"
#include "search/minimiser.hpp"
#include "search/nearest_tensor.hpp"
#include "context/run_context.hpp"

using namespace data;

using namespace console;
using namespace model;
using namespace report;
using namespace search;

namespace run {

namespace {


// The stages of one run, with the values the driver holds from stage to stage.
class Stages {
 public:
  explicit Stages(RunContext& run) : run_(run) {}
  void analyse();

 private:
  void startingTensor();
  void stage1();
  void stage2();
  void stage3();
  void stage4();
  void closing();
  void dashes() { layout::listWrite(run_.io, REPORT_UNIT, "---------------------------------------------"); }
  // Results block of the current vector, normalised in place.
  TensorBlock resultsBlock() { return SORTIE(run_, X(4), X(1), X(2), X(3), PEN, DIRE); }
  std::vector<HistogramClass> histogram() {
    return HISTO(run_, run_.TAB.IORD, run_.TAB.ECART, run_.TIR.NDATA, 21);
  }
  // The first draw's records: the imposed axes and their box lines, an empty
  // record, and the remark on a choice that gives no starting tensor.
  void firstDrawRecords(float& R) {
    imposedAxes(run_, R);
    layout::write(run_.io, REPORT_UNIT, "()");
    if (run_.TIRAZ.INDX < 1 || run_.TIRAZ.INDX > 5) {
      layout::write(run_.io, REPORT_UNIT, "(10X,'  CAS ANORMAL  ')");
    }
  }

  RunContext& run_;
  std::int32_t POURC = 0;
  std::int32_t NTIR = 0;
  std::int32_t IMP = 0;
  Vec4 X{};  // (PSI, TETA, PHI, R)
  float F = 0.0f;
  Vec3 PEN{};
  Vec3 DIRE{};
  AxisTable PENST{};
  AxisTable DIRST{};
};

// Stage 1: the best of NTIR drawn tensors; the later draw wins a tie.
void Stages::stage1() {
  float BEST = 1.0E30f;
  F = 1.0E30f;
  float FTOT = 0.0f;
  // The candidate persists from draw to draw: with both axes imposed only R
  // is drawn again and the angles of the first draw are kept.
  float PSI = 0.0f, TETA = 0.0f, PHI = 0.0f, R = 0.0f;
  // K in 64 bits: the largest NTIR ends the loop (and it is interruptible).
  for (std::int64_t K = 1; K <= NTIR; ++K) {
    const std::int32_t DRAW = static_cast<std::int32_t>(K);
    if (DRAW == 1) firstDrawRecords(R);
    EULAZ(run_, DRAW, PSI, TETA, PHI, R);
    // No order of the data is read before the next results block: the sums
    // alone, and a draw that cannot beat BEST is not evaluated further.
    MISFIT_SUMS(run_, F, FTOT, R, PSI, TETA, PHI, BEST);
    if (run_.progress != nullptr && DRAW % 64 == 0) run_.progress->draws(DRAW, NTIR);
    if (keepsDraw(BEST, F)) {
      BEST = F;
      X(1) = PSI;
      X(2) = TETA;
      X(3) = PHI;
      X(4) = R;
    }
  }
  layout::write(run_.io, REPORT_UNIT,
                "(1X,'NBRE DE DONNEES ',I3,'  PARAMETRES ',4F8.4 ,'  FONCTION ',E14.6)",
                run_.IND.IND, X, BEST);
  layout::write(run_.io, REPORT_UNIT, "(/,5X,10('*'),' FIN DE L ETAPE N0 1',//)");
  dashes();
  run_.result.stage1 = DrawStage{{X(1), X(2), X(3), X(4)}, BEST};
}

// Starting tensor: drawn in stage 1, or imposed.
void Stages::startingTensor() {
  if (run_.TIRAZ.INDX < 5) {
    stage1();
  } else if (run_.TIRAZ.INDX == 6) {
    imposedTensor(run_, X);
  } else {
    firstDrawRecords(X(4));
    EULAZ(run_, 1, X(1), X(2), X(3), X(4));
  }
}

// Stage 2: the minimiser restarted from the current vector until the misfit
// stops falling by 1.0E-4, at most NITER2 times.
void Stages::stage2() {
  layout::write(run_.io, REPORT_UNIT, "(//,2X,20('*'),' DEBUT DE L ETAPE N0 2',/)");
  dashes();
  Vec4 Y{};
  float FPREV = 1.0E30f;
  float FTOT = 0.0f;
  F = 1.0E20f;
  ReportMinimiserTrace trace(run_);
  std::int32_t ITER = 1;
  for (; ITER <= NITER2; ++ITER) {
    MISFIT_SUMS(run_, F, FTOT, X(4), X(1), X(2), X(3));
    if (ITER == 1 && run_.TIRAZ.INDX != 1) {
      layout::write(run_.io, REPORT_UNIT,
                    "(///,10X,'  RESULTATS AVEC LES PARAMETRES IMPOSES  ',///)");
      run_.result.imposed = resultsBlock();
      histogram();
    }
    // A misfit that is not a number never stops the loop.
    if (stopsMinimisation(ITER, FPREV, F)) break;
    FPREV = F;
    run_.IOP.KMAX = 40;
    run_.IOP.NPAR = 4;
    OPTIMI(run_, X, Y, F, IMP == 1 ? &trace : nullptr);
    if (IMP == 2) {
      layout::write(run_.io, REPORT_UNIT,
                    "(1X,' ITER N0 ',I3,'  PARAMATRES ',4F8.4, 'FONCTION',E15.6,4F8.4)", ITER, Y,
                    F, X);
    }
  }
  layout::write(run_.io, REPORT_UNIT, "(/,1X,'TENSEUR A L ITERATION ',I3,/)", ITER);
  run_.result.stage2 = resultsBlock();
  run_.result.stage2Iterations = ITER;
  if (IMP == 2) histogram();
  layout::write(run_.io, REPORT_UNIT, "(/,5X,10('*'),' FIN DE L ETAPE N0 2 ')");
  dashes();
}

// Stage 3: least squares on the IND best data, then the Mohr plot.
void Stages::stage3() {
  layout::write(run_.io, REPORT_UNIT, "(//,2X,20(1H*),'  DEBUT DE L ETAPE N0 3')");
  dashes();
  layout::write(run_.io, REPORT_UNIT,
                "(/,1X,'REGRESSION MOINDRE CARRE SUR LES ',I3,'  PLUS FAIBLES ECARTS')",
                run_.IND.IND);
  ReportLeastSquaresTrace trace(run_);
  const LeastSquaresOutcome out = CMQ(run_, X, 10, run_.IND.IND, IMP == 1 ? &trace : nullptr);
  writeLeastSquaresEnd(run_, out, IMP);
  LeastSquaresErrors errors;
  errors.meanDeviationDeg = out.ECMOY;
  for (int k = 0; k < 3; ++k) {
    errors.azimuthDeg[k] = out.ERRD[k];
    errors.plungeDeg[k] = out.ERRP[k];
  }
  errors.R = out.ERRR;
  errors.SMIN = out.SMIN;
  errors.N = run_.IND.IND;
  for (int j = 0; j < 4; ++j) errors.singularValues[j] = out.WS(j + 1);
  run_.result.errors = errors;

  run_.result.stage3 = resultsBlock();
  if (IMP == 2) histogram();
  MOHR(run_);
  layout::write(run_.io, REPORT_UNIT, "(/,5X,10('*'),'  FIN DE L ETAPE N0 3',/)");
  dashes();
}

// Stage 4: for every datum, the tensor nearest to the final one that would
// explain it exactly. The parameter ID (PSI when R is near 0, PHI when R is
// near 1, where that angle is undetermined) is frozen.
void Stages::stage4() {
  layout::write(run_.io, REPORT_UNIT, "(//,2X,20('*'),' DEBUT DE L ETAPE N0 4',/)");
  dashes();
  const float R = X(4);
  CHANGD(run_, R, X(1), X(2), X(3));
  layout::write(run_.io, REPORT_UNIT, "(1X,6E14.6)", PEN, DIRE);
  const std::int32_t ID = frozenParameter(R);
  auto& G = run_.MECD.G;
  if (ID != 2) {
    for (int i = 1; i <= 4; ++i) {
      G(ID, i) = 0.0f;
      G(i, ID) = 0.0f;
    }
    G(ID, ID) = 1.0f;
  }
  Mat4 GI = G;
  MB01B(GI);
  if (ID != 2) GI(ID, ID) = 0.0f;
  if (IMP == 2) {
    layout::write(run_.io, REPORT_UNIT, "(/,2X,'RECHERCHE DU TENSEUR LE PLUS PROCHE',/,2X,/,/,3X,'NUM',5X,'ST',7X,'DX2',3(5X,'NO',4X,'DPEN',3X,'DDIRE',3X,'DSIG'))");
  }
  for (std::int32_t K = 1; K <= run_.TIR.NDATA; ++K) {
    Vec3 VN{};
    Vec3 STRIA{};
    for (int j = 1; j <= 3; ++j) {
      VN(j) = run_.TIR.NORMAL(K, j);
      STRIA(j) = run_.TIR.STRIE(K, j);
    }
    Vec3 SP{};
    Mat3x4 DSP{};
    Vec4 DX{};
    float ST = 0.0f, DX2 = 0.0f;
    Vec3 DPEN{}, DDIRE{}, DSIG{};
    STRIED(run_, VN, SP, DSP);
    RECHER(run_, STRIA, SP, DSP, GI, DX, ST, DX2, DPEN, DDIRE, DSIG);
    NearestTensor nearest;
    nearest.ST = ST;
    nearest.DX2 = DX2;
    for (int L = 1; L <= 3; ++L) {
      PENST(L, K) = PEN(L) + DPEN(L);
      DIRST(L, K) = DIRE(L) + DDIRE(L);
      nearest.DPEN[L - 1] = DPEN(L);
      nearest.DDIRE[L - 1] = DDIRE(L);
      nearest.DSIG[L - 1] = DSIG(L);
      nearest.plunge[L - 1] = PENST(L, K);
      nearest.azimuth[L - 1] = DIRST(L, K);
    }
    run_.result.data[static_cast<std::size_t>(K - 1)].nearest = nearest;
    if (IMP == 2) {
      const std::int32_t one = 1, two = 2, three = 3;
      layout::write(run_.io, REPORT_UNIT, "(3X,I3,3X,F5.3,4X,F6.3,3(3X,I3,3F8.3))",
                    run_.MODI1.NUM(K), ST, DX2, one, DPEN(1), DDIRE(1), DSIG(1), two, DPEN(2),
                    DDIRE(2), DSIG(2), three, DPEN(3), DDIRE(3), DSIG(3));
    }
  }
}

// The closing: the final histogram, the Schmidt net, "FIN", the files
// closed, the closing box on the console.
void Stages::closing() {
  // The deviations of the final tensor, as its results block ranked them.
  const auto& TAB = run_.TAB;
  for (std::int32_t r = 1; r <= run_.TIR.NDATA; ++r) {
    DatumResult& d = run_.result.data[static_cast<std::size_t>(TAB.IORD(r) - 1)];
    d.deviation = TAB.ECART(r);
    d.rank = r;
    d.kept = r <= run_.IND.IND;
  }
  layout::write(run_.io, REPORT_UNIT, "(T10,80A1,//)", layout::characters(run_.MODI2.TITRE.c, 80));
  run_.result.histogram = histogram();
  layout::listWrite(run_.io, REPORT_UNIT);
  layout::write(run_.io, REPORT_UNIT,
                "(2X,' PROJECTION SUR DIAGRAMME DE SCHMITT (DEMI-SHERE INFERIEURE)')");
  layout::write(run_.io, REPORT_UNIT, "(2X,' DES AXES DES TENSEURS CORRESPONDANT A CHAQUE STRIE')");
  GRAP(run_, PENST, DIRST, run_.TIR.NDATA, PEN, DIRE);
  layout::listWrite(run_.io, REPORT_UNIT);
  layout::listWrite(run_.io, REPORT_UNIT);
  layout::write(run_.io, REPORT_UNIT, "(//,T2,'************************************  FIN  ************************************')");
  run_.io.close(PARAMETERS_UNIT);
  run_.io.close(DATA_UNIT);
  run_.io.close(REPORT_UNIT);
  layout::listWrite(run_.io, 6, "|----------------------------------|");
  layout::listWrite(run_.io, 6, "||--------------------------------||");
  layout::listWrite(run_.io, 6, "|| EXECUTION TERMINATED NORMALLY  ||");
  layout::listWrite(run_.io, 6, "||--------------------------------||");
  layout::listWrite(run_.io, 6, "|----------------------------------|");
}

// The parameters and the data, then the four stages and the closing.
void Stages::analyse() {
  ENREG(run_);
  GEOLOG(run_);
  chosenParameters(run_, POURC, NTIR, IMP);
  startingTensor();
  stage2();
  stage3();
  stage4();
  closing();
}

}  // namespace

bool keepsDraw(float BEST, float F) { return !(BEST < F); }

bool stopsMinimisation(std::int32_t ITER, float FPREV, float F) {
  return ITER > 1 && FPREV - F < 1.0E-4f;
}

std::int32_t frozenParameter(float R) {
  return static_cast<std::int32_t>(R / 0.95f) + static_cast<std::int32_t>((R + 0.9f) / 0.95001f) +
         1;
}

void analyseOpenFiles(RunContext& run) {
  Stages stages(run);
  stages.analyse();
}

void MAIN__(RunContext& run) {
  initsio(run);
  quenorhead(run, "Quenor     ", " 4.3", "2010-06-21");
  FileName parametersName("?");
  FileName dataName("?");
  FileName outputName("?");
  opef2(run, parametersName, "PARAMETERS", PARAMETERS_UNIT, "old", 0);
  opef2(run, dataName, "DATA", DATA_UNIT, "old", 0);
  opef2(run, outputName, "OUTPUT", REPORT_UNIT, "unknown", 0);
  run.result.inputs.parametersFile = parametersName.trimmed();
  run.result.inputs.dataFile = dataName.trimmed();
  run.result.inputs.reportFile = outputName.trimmed();
  // The data read once, as `quenor run` reads them (a table converted). The
  // warnings on standard error, apart from the console's dialogue: the
  // data's before the analysis, those met while reading the parameters
  // after it, however it ends.
  takeParametersFile(run, run.result.inputs.parametersFile);
  const DataInput data = takeDataFile(run, run.result.inputs.dataFile);
  run.result.warnings = data.warnings;
  for (const RunWarning& w : run.result.warnings) {
    std::fprintf(stderr, "%s\n", warningLine(w).c_str());
  }
  if (!data.errors.empty()) {
    for (const std::string& e : data.errors) std::fprintf(stderr, "%s\n", layout::messageText(e).c_str());
    run.io.endRun("quenor: " + run.result.inputs.dataFile + ": " + std::to_string(data.errors.size()) +
                  " error(s) in the table: nothing is run");
  }
  const std::size_t told = run.result.warnings.size();
  auto tellTheRest = [&run, told] {
    for (std::size_t k = told; k < run.result.warnings.size(); ++k) {
      std::fprintf(stderr, "%s\n", warningLine(run.result.warnings[k]).c_str());
    }
  };
  try {
    analyseOpenFiles(run);
  } catch (const layout::RunEnded&) {
    placeOnTableLines(run.result, data);
    tellTheRest();
    throw;
  }
  placeOnTableLines(run.result, data);
  tellTheRest();
}

int runDialogue(RunContext& run) {
  try {
    MAIN__(run);
    return 0;
  } catch (const layout::RunEnded& end) {
    return endedRun(run, end);
  }
}

int endedRun(RunContext& run, const layout::RunEnded& end) {
  run.result.exitStatus = 1;
  run.result.error = end.message;
  std::string message = end.message;
  if (message.empty() || message.back() != '\n') message += '\n';
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
  return 1;
}

}  // namespace run

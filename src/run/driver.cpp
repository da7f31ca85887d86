// The run driver: console settings and banner, the three files, the
// parameters and the data, then the four stages of the stress-tensor search
// in their fixed order, the report's frame around them, and the closing.
#include "run/driver.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "data/fault_data.hpp"
#include "model/generator.hpp"
#include "model/misfit.hpp"
#include "model/tensor.hpp"
#include "report/histogram.hpp"
#include "report/layout/io.hpp"
#include "report/mohr_plot.hpp"
#include "report/results_block.hpp"
#include "report/schmidt_plot.hpp"
#include "run/chosen_parameters.hpp"
#include "run/selection.hpp"
#include "search/least_squares.hpp"
#include "search/minimiser.hpp"
#include "search/nearest_tensor.hpp"
#include "shared/blocks.hpp"

namespace {

constexpr int REPORT = 8;
constexpr std::int32_t NITER2 = 50;  // stage-2 iteration limit

// Values the driver holds from stage to stage.
struct RunState {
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

// The state lives for the whole run, like the shared blocks.
RunState S;

void dashes() { layout::listWrite(REPORT, "---------------------------------------------"); }

// Results block of the current vector, normalised in place.
void resultsBlock() {
  SORTIE(1, S.X(4), S.X(1), S.X(2), S.X(3), S.PEN, S.DIRE);
}

void histogram() { HISTO(TAB.IORD, TAB.ECART, TIR.NDATA, 21); }

// Steps 1 to 5: console, banner, files, parameters selection and data.
void startUp() {
  initsio();
  quenorhead("Quenor     ", " 4.3", "2010-06-21");
  FileName parametersName("?");
  FileName dataName("?");
  FileName outputName("?");
  opef2(parametersName, "PARAMETERS", 3, "old", 0);
  opef2(dataName, "DATA", 4, "old", 0);
  opef2(outputName, "OUTPUT", 8, "unknown", 0);
  BLOCK.RADDEG = 57.29578f;
  BLOCK.PI = 3.1415929f;
  ENREG();
  GEOLOG();
}

// Stage 1: the best of NTIR drawn tensors; the later draw wins a tie.
void stage1() {
  float BEST = 1.0E30f;
  S.F = 1.0E30f;
  float FTOT = 0.0f;
  // The candidate persists from draw to draw: with both axes imposed only R
  // is drawn again and the angles of the first draw are kept.
  float PSI = 0.0f, TETA = 0.0f, PHI = 0.0f, R = 0.0f;
  for (std::int32_t K = 1; K <= S.NTIR; ++K) {
    EULAZ(K, PSI, TETA, PHI, R);
    SOMME(S.F, FTOT, R, PSI, TETA, PHI, 0, 1);
    if (keepsDraw(BEST, S.F)) {
      BEST = S.F;
      S.X(1) = PSI;
      S.X(2) = TETA;
      S.X(3) = PHI;
      S.X(4) = R;
    }
  }
  layout::write(REPORT,
                "(1X,'NBRE DE DONNEES ',I3,'  PARAMETRES ',4F8.4 ,'  FONCTION ',E14.6)",
                IND.IND, S.X, BEST);
  layout::write(REPORT, "(/,5X,10('*'),' FIN DE L ETAPE N0 1',//)");
  dashes();
}

// Stage 2: the minimiser restarted from the current vector until the misfit
// stops falling by 1.0E-4, at most NITER2 times.
void stage2() {
  layout::write(REPORT, "(//,2X,20('*'),' DEBUT DE L ETAPE N0 2',/)");
  dashes();
  Vec4 XMIN{};
  Vec4 XMAX{};
  IVec4 IBOUND{};
  Vec4 Y{};
  float FPREV = 1.0E30f;
  float FTOT = 0.0f;
  S.F = 1.0E20f;
  std::int32_t ITER = 1;
  for (; ITER <= NITER2; ++ITER) {
    SOMME(S.F, FTOT, S.X(4), S.X(1), S.X(2), S.X(3), 0, 1);
    if (ITER == 1 && TIRAZ.INDX != 1) {
      layout::write(REPORT, "(///,10X,'  RESULTATS AVEC LES PARAMETRES IMPOSES  ',///)");
      resultsBlock();
      histogram();
    }
    // A misfit that is not a number never stops the loop.
    if (stopsMinimisation(ITER, FPREV, S.F)) break;
    FPREV = S.F;
    IOP.KMAX = 40;
    IOP.NPAR = 4;
    OPTIMI(S.X, XMIN, XMAX, IBOUND, Y, S.F, S.IMP);
    if (S.IMP == 2) {
      layout::write(REPORT,
                    "(1X,' ITER N0 ',I3,'  PARAMATRES ',4F8.4, 'FONCTION',E15.6,4F8.4)",
                    ITER, Y, S.F, S.X);
    }
  }
  layout::write(REPORT, "(/,1X,'TENSEUR A L ITERATION ',I3,/)", ITER);
  resultsBlock();
  if (S.IMP == 2) histogram();
  layout::write(REPORT, "(/,5X,10('*'),' FIN DE L ETAPE N0 2 ')");
  dashes();
}

// Stage 3: least squares on the IND best data, then the Mohr plot.
void stage3() {
  layout::write(REPORT, "(//,2X,20(1H*),'  DEBUT DE L ETAPE N0 3')");
  dashes();
  layout::write(REPORT, "(/,1X,'REGRESSION MOINDRE CARRE SUR LES ',I3,'  PLUS FAIBLES ECARTS')",
                IND.IND);
  CMQ(S.X, 10, IND.IND, S.IMP);
  resultsBlock();
  if (S.IMP == 2) histogram();
  MOHR();
  layout::write(REPORT, "(/,5X,10('*'),'  FIN DE L ETAPE N0 3',/)");
  dashes();
}

// Stage 4: for every datum, the tensor nearest to the final one that would
// explain it exactly. The parameter ID (PSI when R is near 0, PHI when R is
// near 1, where that angle is undetermined) is frozen.
void stage4() {
  layout::write(REPORT, "(//,2X,20('*'),' DEBUT DE L ETAPE N0 4',/)");
  dashes();
  const float R = S.X(4);
  CHANGD(R, S.X(1), S.X(2), S.X(3));
  layout::write(REPORT, "(1X,6E14.6)", S.PEN, S.DIRE);
  const std::int32_t ID = frozenParameter(R);
  if (ID != 2) {
    for (int i = 1; i <= 4; ++i) {
      MECD.G(ID, i) = 0.0f;
      MECD.G(i, ID) = 0.0f;
    }
    MECD.G(ID, ID) = 1.0f;
  }
  Mat4 GI = MECD.G;
  MB01B(GI);
  if (ID != 2) GI(ID, ID) = 0.0f;
  if (S.IMP == 2) {
    layout::write(REPORT, "(/,2X,'RECHERCHE DU TENSEUR LE PLUS PROCHE',/,2X,/,/,3X,'NUM',5X,'ST',7X,'DX2',3(5X,'NO',4X,'DPEN',3X,'DDIRE',3X,'DSIG'))");
  }
  for (std::int32_t K = 1; K <= TIR.NDATA; ++K) {
    Vec3 VN{};
    Vec3 STRIA{};
    for (int j = 1; j <= 3; ++j) {
      VN(j) = TIR.NORMAL(K, j);
      STRIA(j) = TIR.STRIE(K, j);
    }
    Vec3 SP{};
    Mat3x4 DSP{};
    Vec4 DX{};
    float ST = 0.0f, DX2 = 0.0f;
    Vec3 DPEN{}, DDIRE{}, DSIG{};
    STRIED(VN, SP, DSP);
    RECHER(STRIA, SP, DSP, GI, DX, ST, DX2, DPEN, DDIRE, DSIG);
    for (int L = 1; L <= 3; ++L) {
      S.PENST(L, K) = S.PEN(L) + DPEN(L);
      S.DIRST(L, K) = S.DIRE(L) + DDIRE(L);
    }
    if (S.IMP == 2) {
      const std::int32_t one = 1, two = 2, three = 3;
      layout::write(REPORT, "(3X,I3,3X,F5.3,4X,F6.3,3(3X,I3,3F8.3))", MODI1.NUM(K), ST, DX2,
                    one, DPEN(1), DDIRE(1), DSIG(1), two, DPEN(2), DDIRE(2), DSIG(2), three,
                    DPEN(3), DDIRE(3), DSIG(3));
    }
  }
}

// Steps 33 to 37: final histogram, Schmidt net, "FIN", files closed, closing box.
void closing() {
  layout::write(REPORT, "(T10,80A1,//)", layout::characters(MODI2.TITRE.c, 80));
  histogram();
  layout::listWrite(REPORT);
  layout::write(REPORT, "(2X,' PROJECTION SUR DIAGRAMME DE SCHMITT (DEMI-SHERE INFERIEURE)')");
  layout::write(REPORT, "(2X,' DES AXES DES TENSEURS CORRESPONDANT A CHAQUE STRIE')");
  GRAP(S.PENST, S.DIRST, TIR.NDATA, S.PEN, S.DIRE);
  layout::listWrite(REPORT);
  layout::listWrite(REPORT);
  layout::write(REPORT, "(//,T2,'************************************  FIN  ************************************')");
  layout::close(3);
  layout::close(4);
  layout::close(8);
  layout::listWrite(6, "|----------------------------------|");
  layout::listWrite(6, "||--------------------------------||");
  layout::listWrite(6, "|| EXECUTION TERMINATED NORMALLY  ||");
  layout::listWrite(6, "||--------------------------------||");
  layout::listWrite(6, "|----------------------------------|");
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

void MAIN__() {
  S = RunState{};
  resetGenerator();
  startUp();
  chosenParameters(S.POURC, S.NTIR, S.IMP);
  // Starting tensor: drawn in stage 1, or imposed.
  if (TIRAZ.INDX < 5) {
    stage1();
  } else if (TIRAZ.INDX == 6) {
    imposedTensor(S.X);
  } else {
    EULAZ(1, S.X(1), S.X(2), S.X(3), S.X(4));
  }
  stage2();
  stage3();
  stage4();
  closing();
}

#pragma once
// What one run computed, as a value: every number the text report shows, the
// inputs as read, and how the run ended. The JSON and graphical reports read
// only this; the text report is written as the run goes.
//
// Reals are the single-precision values the search computed (the report
// prints them rounded). Angles of axes are in degrees (azimuth clockwise from
// north, plunge below the horizontal); deviations of data in radians, as the
// misfit sums them. Geographic axes are x east, y north, z up.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One principal stress axis as a results block prints it.
struct PrincipalAxis {
  float value = 0.0f;    // SIGMA(k): principal value of the reduced tensor
  float azimuth = 0.0f;  // DIRECTION (0 for a vertical axis)
  float plunge = 0.0f;   // PENDAGE
};

// One results block: the tensor after its parameters were brought to the
// canonical form (R in [0, 1], axes relabelled).
struct TensorBlock {
  float PSI = 0.0f, TETA = 0.0f, PHI = 0.0f, R = 0.0f;  // parameter vector
  PrincipalAxis sigma[3];                               // sigma 1, 2, 3
  float ratio = 0.0f;      // RAPPORT R = (SIGMA2 - SIGMA3)/(SIGMA1 - SIGMA3)
  float misfitBest = 0.0f;  // FLOC: sum of squared deviations (rad^2) of the IND best data
  float misfitAll = 0.0f;   // FTOT: the same sum over every kept datum
  float T[3][3] = {};       // reduced tensor T(i, j), rows and columns x, y, z
  float axes[3][3] = {};    // axes[k] = unit vector of sigma k+1, turned downward
};

// Stage 1: the best of the random draws (absent when the tensor is imposed).
struct DrawStage {
  float X[4] = {};      // PSI, TETA, PHI, R as drawn
  float misfit = 0.0f;  // FONCTION of that draw
};

// Stage 3's estimates from the singular value decomposition, as printed.
// An error that the data leave unbounded is +infinity.
struct LeastSquaresErrors {
  float meanDeviationDeg = 0.0f;  // ECART MOYEN EN DEGRES
  float azimuthDeg[3] = {};       // ERR SUR DIREC of sigma 1, 2, 3
  float plungeDeg[3] = {};        // ERR SUR PEND
  float R = 0.0f;                 // ERREUR SUR R
  // What the estimates were made from: the smallest sum of squared
  // deviations, the number of data, the singular values.
  float SMIN = 0.0f;
  std::int32_t N = 0;
  float singularValues[4] = {};
};

// Stage 4: the tensor nearest the final one that explains one datum exactly.
struct NearestTensor {
  float ST = 0.0f;   // cosine between the striation and the predicted slip
  float DX2 = 0.0f;  // squared length of the parameter change
  float DPEN[3] = {}, DDIRE[3] = {}, DSIG[3] = {};  // changes of plunge, azimuth, value
  float plunge[3] = {}, azimuth[3] = {};            // axes of that tensor (PENST, DIRST)
};

// One kept datum: the record as read, its vectors, and how the final tensor fits it.
struct DatumResult {
  std::int32_t number = 0;  // datum number of the file
  std::string label;        // free label (3 characters in a data file; a table's whole label)
  std::string id;           // a table's id as written ("" when none)
  std::int32_t line = 0;    // line of the data file
  std::int32_t strike = 0, dip = 0;
  char dipQuadrant = ' ';
  std::int32_t pitch = 0;
  char pitchQuadrant = ' ';
  std::int32_t striationAzimuth = 0;  // 0: the pitch gives the striation
  char sense = ' ';
  // false: a table gave no sense of slip (U, ?, X or blank): the slip is a
  // line, the four-stage search did not read the datum, and its deviation
  // is taken as a line (0 to pi/2).
  bool senseKnown = true;
  // The datum's weight as a table gives it (its weight column, or its
  // quality rank under --weight-by quality); 1 without weights.
  double weight = 1.0;
  float normal[3] = {};  // unit normal of the plane, downward
  float slip[3] = {};    // unit slip vector
  float deviation = 0.0f;  // radians, under the final tensor
  std::int32_t rank = 0;   // 1 = best fitting
  bool kept = false;       // among the IND best (rank <= IND)
  std::optional<NearestTensor> nearest;
  // A focal mechanism's plane (--focal): 1 the nodal plane as given, 2 the
  // other one; 0 for a datum that is not a focal mechanism.
  std::int32_t nodalPlane = 0;
  // A table's columns the program does not read: header name and text, in
  // the table's order.
  std::vector<std::pair<std::string, std::string>> fields;
};

// One class of the final histogram, bounds in whole degrees as printed.
struct HistogramClass {
  std::int32_t lowDeg = 0, highDeg = 0;
  float low = 0.0f, high = 0.0f;  // bounds in radians
  std::int32_t cumulative = 0;    // NBRE: data below the upper bound
  std::vector<std::int32_t> numbers;  // datum numbers of the class
};

// The tensor the run recommends: the lower misfit of the four-stage search's
// final tensor and of a verification search over all orientations and R.
// Misfits here are the sum of the IND smallest squared deviations (rad^2),
// evaluated in double by one function for every tensor compared.
struct Recommendation {
  TensorBlock block;   // as a results block (Euler angles, axes, values, T)
  std::string source;  // "four-stage search" or "verification search"
  double misfit = 0.0;
};

// Another local minimum whose misfit is within the tolerance of the best.
struct AlternativeTensor {
  TensorBlock block;
  double misfit = 0.0;
  double axisAngleDeg[3] = {};  // from the recommended sigma 1, 2, 3 (as lines)
};

// One bootstrap resample's tensor: unit axes (downward) and R.
struct ResampledTensor {
  float axes[3][3] = {};
  float R = 0.0f;
};

// Bootstrap of the kept data: the spread of the recommended tensor when the
// data are drawn again with replacement.
struct BootstrapSummary {
  std::int32_t resamples = 0;
  std::uint64_t seed = 0;
  std::int32_t data = 0;  // kept data resampled
  double cone68Deg[3] = {}, cone95Deg[3] = {};  // half-angles about sigma 1, 2, 3
  double R68[2] = {}, R95[2] = {};              // percentile intervals of R
  double exchanged12 = 0.0;  // share of resamples whose sigma 1 and 2 exchanged
  double exchanged23 = 0.0;  // the same for sigma 2 and 3
  std::vector<ResampledTensor> samples;
};

// How the answer fits one datum (the same datum as RunResult::data at the
// same index).
struct DatumFinding {
  double deviation = 0.0;  // radians, under the answer
  std::int32_t rank = 0;   // 1 = best fitting (ties: file order)
  bool kept = false;       // among the IND best (rank <= IND), as in the misfit
  // The plane's point in the normalised Mohr plane of the answer (sigma3 at
  // 0, sigma1 at 1): normal and shear stress over sigma1 - sigma3.
  double mohrNormal = 0.0, mohrShear = 0.0;
  // The tendencies of the plane under the answer, each from 0 to 1 (docs/json.md):
  // dilation (sigma1 - sigma_n)/(sigma1 - sigma3), slip 2 tau/(sigma1 - sigma3).
  double dilationTendency = 0.0, slipTendency = 0.0;
  // Its normal stress (sigma_n - sigma3)/(sigma1 - sigma3), and its Coulomb
  // instability for the findings' friction: 1 on the optimally oriented
  // plane, 0 on the plane normal to sigma1 (analysis/instability.hpp).
  double normalStress = 0.0, instability = 0.0;
  // The datum's own P and T axes (degrees, as lines): at 45 degrees from the
  // plane's normal in the plane of the normal and the slip, P in the
  // compressional quadrant of its sense of slip. They do not depend on the answer.
  double pAzimuth = 0.0, pPlunge = 0.0, tAzimuth = 0.0, tPlunge = 0.0;
};

// Errors of the answer's axes and R, degrees and ratio: the least-squares
// estimates divided by sqrt(N - 4), the spread of one datum's deviation
// taken from the misfit (docs/method.md). An unbounded error is +infinity.
struct AnswerErrors {
  double azimuthDeg[3] = {}, plungeDeg[3] = {};
  double R = 0.0;
  // The same errors as cones about the axes, for comparison with the
  // confidence (+infinity: undetermined).
  double cone68Deg[3] = {}, cone95Deg[3] = {};
};

// Cones about the answer's axes (as lines) and intervals of R that hold the
// true tensor with probability 68 % and 95 % (docs/method.md). A cone of 90
// degrees or more, or one the data leave unbounded, is +infinity:
// undetermined. Intervals are cut to [0, 1].
struct Confidence {
  std::string method;  // "linearised" (the bootstrap's own cones are in BootstrapSummary)
  double cone68Deg[3] = {}, cone95Deg[3] = {};
  double R68[2] = {}, R95[2] = {};
  // The robust spread of one deviation (degrees), the data within 2.5
  // spreads of the answer (the inliers), and the factor by which trimming
  // inliers widens the variance (1: none trimmed).
  double spreadDeg = 0.0;
  std::int32_t inliers = 0;
  double trimmingFactor = 1.0;
  // Data beyond the inliers that the misfit keeps (POURC keeps outliers),
  // and how far they pull the answer from the tensor of the inliers alone:
  // each axis (degrees) and R. The cones and intervals hold that pull.
  std::int32_t pullingData = 0;
  double pullDeg[3] = {};
  double pullR = 0.0;
};

// The tensor -S of an answer S: sigma1 and sigma3 exchanged, R become
// 1 - R. Data of unknown sense fit it exactly as well as S: with no datum of
// known sense the run gives both.
struct OppositeTensor {
  TensorBlock tensor;
  double misfit = 0.0;     // the same as the answer's
  double misfitAll = 0.0;
};

// Everything derived from the answer of a run, computed once after the
// searches: the JSON, the page, the pictures, summary.csv, the batch index
// and the summary line read only this (the text report keeps the four-stage
// values it prints). Misfits and deviations are those of verify::SlipMisfit,
// evaluated on the tensor as stored here (its single-precision axes and R),
// so that anyone recomputing them from the written vectors finds the same.
struct Findings {
  std::string source;  // "four-stage search" or "verification search"
  TensorBlock tensor;  // the answer
  double misfit = 0.0;     // sum of the IND smallest squared deviations, rad^2
  double misfitAll = 0.0;  // the same over every datum
  double meanDeviationDeg = 0.0;  // 180/pi sqrt(misfit / (IND - 4))
  std::int32_t IND = 0;
  double friction = 0.6;  // the friction coefficient of the data's instability
  double fourStageMisfit = 0.0;       // the report's final tensor, same function
  double fourStageAxisDeg[3] = {};    // angle from the report's sigma 1, 2, 3 (as lines)
  double fourStageRatioChange = 0.0;  // R of the answer minus the report's
  std::vector<DatumFinding> data;
  std::vector<HistogramClass> histogram;  // classes of the report's histogram
  // Regime: code ("NF"...), plain name and typeset name.
  std::string regimeCode, regimeAscii, regimeName;
  // SHmax azimuth in [0, 180); absent with the reason when undetermined.
  std::optional<double> shmaxAzimuth;
  std::string shmaxUndetermined;
  // Present when they belong to the answer's axes (the answer is the report's
  // final tensor, whose least-squares stage made them).
  std::optional<AnswerErrors> errors;
  // How far the answer holds: linearised, with or without a bootstrap.
  std::optional<Confidence> confidence;
  // No datum has a known sense: the opposite tensor, as good as the answer.
  std::optional<OppositeTensor> opposite;
};

// One stress phase of a polyphase site (--phases): the separation's tensor
// refined on the phase's members by the verification search, and how far it
// holds on them.
struct StressPhase {
  std::int32_t id = 0;  // 1, 2, ... by decreasing members
  TensorBlock tensor;   // canonical form; misfits those of its members
  double misfit = 0.0;  // sum of the members' squared deviations, rad^2
  double meanDeviationDeg = 0.0;  // 180/pi sqrt(misfit / (members - 4))
  std::int32_t members = 0;
  double share = 0.0;   // members / data selected
  // Regime: code ("NF"...) and plain name; SHmax azimuth in [0, 180), absent
  // when the horizontal stresses are equal.
  std::string regimeCode, regimeAscii;
  std::optional<double> shmaxAzimuth;
  // Linearised on the members; absent for a phase of four members or fewer.
  std::optional<Confidence> confidence;
};

// The evidence for one number of phases: its Bayesian information criterion,
// and whether every phase of its fit was large enough for it to be chosen.
struct PhaseCriterion {
  std::int32_t K = 0;
  double bic = 0.0;
  bool candidate = false;
};

// The selected data separated into stress phases and an outlier class
// (docs/phases.md).
struct PhaseSeparation {
  std::vector<StressPhase> phases;  // by id
  // Per datum (RunResult::data's order): its phase's id, 0 for the outlier class.
  std::vector<std::int32_t> phaseOf;
  // Per datum: its membership of each phase (by id), then of the outlier class.
  std::vector<std::vector<double>> membership;
  std::vector<PhaseCriterion> criterion;  // K = 1, 2, ...
  std::int32_t chosenK = 0;  // given (--phases K) or chosen; 0: no phase found
  // BIC of the next best candidate less the chosen one's; +infinity when no
  // other K is a candidate.
  double margin = 0.0;
};

// The data back-tilted by a bedding (--bedding), and the tilt test: the
// best misfit of the data back-tilted (the answer's) against the best misfit
// of the data as measured, the same IND smallest squared deviations.
struct TiltTest {
  double dipDirection = 0.0, dip = 0.0;  // the bedding, degrees
  bool overturned = false;
  // Each datum back-tilted by its own bedding (a table's bedding columns):
  // the bedding above is then not used.
  bool perDatum = false;
  // rad^2; absent when the run gave no answer.
  std::optional<double> misfitAfter, misfitBefore;
  // "after", "before", or "neither" when they differ by no more than the
  // rounding of the back-tilted records can make; "" without both misfits.
  std::string better;
};

// A remark on the inputs that did not stop the run.
struct RunWarning {
  std::string file;
  std::int32_t line = 0;  // 0: not tied to a line
  std::string message;
  // A fixed identifier of the kind of remark (docs/json.md lists them);
  // empty: "input", a remark on the inputs not classed further.
  std::string code;
  // The principal axes the remark is about ("sigma1"...), when it says the
  // data leave them undetermined.
  std::vector<std::string> axes;
};

// The parameters file as read.
struct RunInputs {
  std::string parametersFile, dataFile, reportFile;
  std::string title;  // 80 characters of the data file's first line, trailing blanks removed
  // A table's station and position, where it gives them.
  std::string station;
  std::optional<double> latitude, longitude, x, y;
  std::int32_t ISEL = 0, IECHO = 0;
  std::vector<std::int32_t> LIST;  // selection list
  std::int32_t INDX = 0, POURC = 0, NTIR = 0, ISEED = 0, IMP = 0;
  std::int32_t IND = 0;  // number of best-fitting data in the misfit
  // INDX 2 to 5: the imposed axes (whole degrees) and R; INDX 6: the angles and R.
  std::optional<std::int32_t> DIR1, PEND1, DIR3, PEND3;
  std::optional<float> PSI, TETA, PHI;
  std::optional<float> R;
};

struct RunResult {
  RunInputs inputs;
  std::int32_t dataRead = 0;       // data records read before the selection
  std::vector<DatumResult> data;   // kept data, in file order
  std::optional<DrawStage> stage1;
  std::optional<TensorBlock> imposed;  // INDX not 1: the starting tensor's block
  std::int32_t stage2Iterations = 0;
  std::optional<TensorBlock> stage2;
  std::optional<TensorBlock> stage3;  // the final tensor of the report
  // A large site (more kept data than the text report holds): the four-stage
  // search did not run, no text report was written, and the answer is the
  // verification search's alone.
  bool fourStageSkipped = false;
  std::optional<LeastSquaresErrors> errors;
  std::vector<HistogramClass> histogram;  // final histogram
  std::vector<RunWarning> warnings;
  // How far the answer can be trusted (after a whole run; absent otherwise).
  std::optional<Recommendation> recommended;
  std::vector<AlternativeTensor> alternatives;
  std::optional<BootstrapSummary> bootstrap;
  // The answer and what follows from it (after a whole run).
  std::optional<Findings> findings;
  // The data separated into stress phases (--phases; absent otherwise).
  std::optional<PhaseSeparation> phases;
  // The data back-tilted by a bedding (--bedding; absent otherwise).
  std::optional<TiltTest> tilt;
  // How the run ended: 0 after a whole run; otherwise the message that ended it.
  int exitStatus = 0;
  std::string error;
  bool completed() const { return exitStatus == 0 && (stage3.has_value() || fourStageSkipped); }
};

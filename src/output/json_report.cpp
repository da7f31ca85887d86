// The result value of a run as JSON. Conventions, the same for every field:
// - reals are written in single precision, the shortest decimal that reads
//   back to the same float (float_text.hpp); values the run computed are
//   exact, values derived here (deviation_deg, calibrated errors,
//   shmax_azimuth) are computed in double and rounded to float;
// - a real that is not finite, and anything undefined or absent, is null;
// - angles of axes are in degrees; names ending in _rad are in radians;
// - vectors and tensors are in geographic axes: x east, y north, z up;
// - text of the inputs is written as UTF-8 (utf8_text.hpp).
// The document is written member by member into one buffer (json_writer.hpp),
// in the documented order.
#include "output/json_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/regime.hpp"
#include "analysis/shmax.hpp"
#include "output/json_writer.hpp"
#include "output/utf8_text.hpp"
#include "shared/lower_hemisphere.hpp"
#include "shared/run_result.hpp"
#include "shared/space_vector.hpp"
#include "verify/findings.hpp"

namespace output {

namespace {

// The writer with the document's own kinds of value.
class Doc : public JsonWriter {
 public:
  // The key "sigma1", "sigma2" or "sigma3" of axis K (0 to 2).
  void sigmaKey(int k) {
    if (k == 0) {
      key("sigma1");
    } else if (k == 1) {
      key("sigma2");
    } else {
      key("sigma3");
    }
  }
  // A value derived in double, written at the precision of the values it came from.
  void derived(double x) { real(static_cast<float>(x)); }
  template <FixedName Name, int Depth>
  void nextDerived(double x) {
    nextReal<Name, Depth>(static_cast<float>(x));
  }
  void derivedOrNull(const std::optional<double>& x) {
    if (x) {
      derived(*x);
    } else {
      null();
    }
  }
  template <class T>
  void optionalInt(const std::optional<T>& v) {
    if (v) {
      integer(*v);
    } else {
      null();
    }
  }
  void optionalReal(const std::optional<float>& v) {
    if (v) {
      real(*v);
    } else {
      null();
    }
  }
  void vector3(const float (&v)[3]) {
    beginArray();
    for (const float x : v) real(x);
    endArray();
  }
  // The same at DEPTH (its values').
  template <int Depth>
  void vector3At(const float (&v)[3]) {
    beginArray();
    real(v[0]);
    nextElement<Depth>(v[1]);
    nextElement<Depth>(v[2]);
    endArray();
  }
  void pair(double a, double b) {
    beginArray();
    derived(a);
    derived(b);
    endArray();
  }
  // Text of the inputs as UTF-8; empty gives null.
  void textOrNull(const std::string& s) {
    if (s.empty()) {
      null();
    } else {
      string(utf8Text(s));
    }
  }
  // The three axes' members NAMES[0] and NAMES[1] under "sigma1"...
  void axesOf(const char* a, const double (&va)[3], const char* b, const double (&vb)[3]) {
    beginObject();
    for (int k = 0; k < 3; ++k) {
      sigmaKey(k);
      beginObject();
      key(a);
      derived(va[k]);
      key(b);
      derived(vb[k]);
      endObject();
    }
    endObject();
  }
};

// A one-character field of a data record: "" when blank.
void letter(Doc& w, char c) {
  if (c == ' ') {
    w.string({});
  } else if (static_cast<unsigned char>(c) < 0x80) {
    w.letter(c);  // UTF-8 as it is
  } else {
    w.string(utf8Text(std::string(1, c)));
  }
}

std::string trimRight(const std::string& s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : utf8Text(s.substr(0, end + 1));
}

// An axis as a line of the lower hemisphere (values in range are written
// exactly as the run computed them).
struct LineAngles {
  float azimuth, plunge;
};
LineAngles lowerHemisphere(float azimuth, float plunge) {
  toLowerHemisphere(azimuth, plunge);
  return {azimuth, plunge};
}

// A unit axis pointing down (z <= 0), as the lower-hemisphere line.
void downward(Doc& w, const float (&v)[3]) {
  if (v[2] > 0.0f) {
    w.beginArray();
    for (const float x : v) w.real(-x);
    w.endArray();
  } else {
    w.vector3(v);
  }
}

// The members of a tensor block that its owner gives values of its own
// (the answer's misfits, regime and SHmax), each in the block's place.
struct BlockValues {
  std::optional<float> misfit, misfitAll;
  std::optional<std::string_view> regime, regimeCode;
  bool shmaxGiven = false;
  std::optional<double> shmax;
};

// A tensor block's members, in an object the caller opened.
void tensorMembers(Doc& w, const TensorBlock& b, const BlockValues& own = {}) {
  for (int k = 0; k < 3; ++k) {
    const PrincipalAxis& a = b.sigma[k];
    const LineAngles line = lowerHemisphere(a.azimuth, a.plunge);
    w.sigmaKey(k);
    w.beginObject();
    w.key("azimuth");
    w.real(line.azimuth);
    w.key("plunge");
    w.real(line.plunge);
    w.key("value");
    w.real(a.value);
    w.key("vector");
    downward(w, b.axes[k]);
    w.endObject();
  }
  w.key("R");
  w.real(b.ratio);
  w.key("misfit");
  w.real(own.misfit.value_or(b.misfitBest));
  w.key("misfit_all");
  w.real(own.misfitAll.value_or(b.misfitAll));
  const analysis::Regime regime = analysis::classifyRegime(b);
  w.key("regime");
  w.string(own.regime.value_or(analysis::regimeAsciiName(regime)));
  w.key("regime_code");
  w.string(own.regimeCode.value_or(analysis::regimeCode(regime)));
  w.key("shmax_azimuth");
  w.derivedOrNull(own.shmaxGiven ? own.shmax : analysis::shmaxAzimuth(b));
  w.key("parameters");
  w.beginObject();
  w.key("psi_rad");
  w.real(b.PSI);
  w.key("teta_rad");
  w.real(b.TETA);
  w.key("phi_rad");
  w.real(b.PHI);
  w.key("R");
  w.real(b.R);
  w.endObject();
  w.key("tensor");
  w.beginArray();
  for (const auto& row : b.T) w.vector3(row);
  w.endArray();
}

void tensorBlock(Doc& w, const TensorBlock& b) {
  w.beginObject();
  tensorMembers(w, b);
  w.endObject();
}

void optionalBlock(Doc& w, const std::optional<TensorBlock>& b) {
  if (b) {
    tensorBlock(w, *b);
  } else {
    w.null();
  }
}

void inputs(Doc& w, const RunInputs& in) {
  w.beginObject();
  w.key("parameters_file");
  w.string(utf8Text(in.parametersFile));
  w.key("data_file");
  w.string(utf8Text(in.dataFile));
  w.key("report_file");
  w.string(utf8Text(in.reportFile));
  w.key("title");
  w.string(utf8Text(in.title));
  const std::pair<const char*, std::int32_t> head[] = {{"isel", in.ISEL}, {"iecho", in.IECHO}};
  for (const auto& [name, v] : head) {
    w.key(name);
    w.integer(v);
  }
  w.key("list");
  w.beginArray();
  for (const std::int32_t v : in.LIST) w.integer(v);
  w.endArray();
  const std::pair<const char*, std::int32_t> tail[] = {{"indx", in.INDX}, {"pourc", in.POURC}, {"ntir", in.NTIR},
                                                       {"iseed", in.ISEED}, {"imp", in.IMP},     {"ind", in.IND}};
  for (const auto& [name, v] : tail) {
    w.key(name);
    w.integer(v);
  }
  w.key("imposed");
  w.beginObject();
  w.key("sigma1_azimuth");
  w.optionalInt(in.DIR1);
  w.key("sigma1_plunge");
  w.optionalInt(in.PEND1);
  w.key("sigma3_azimuth");
  w.optionalInt(in.DIR3);
  w.key("sigma3_plunge");
  w.optionalInt(in.PEND3);
  w.key("psi_rad");
  w.optionalReal(in.PSI);
  w.key("teta_rad");
  w.optionalReal(in.TETA);
  w.key("phi_rad");
  w.optionalReal(in.PHI);
  w.key("R");
  w.optionalReal(in.R);
  w.endObject();
  w.endObject();
}

// Under a datum (members at depth 4, its axes' at depth 5).
void nearest(Doc& w, const std::optional<NearestTensor>& n) {
  if (!n) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("slip_cosine");
  w.real(n->ST);
  w.nextReal<"parameter_change_sq", 4>(n->DX2);
  for (int k = 0; k < 3; ++k) {
    const LineAngles line = lowerHemisphere(n->azimuth[k], n->plunge[k]);
    if (k == 0) {
      w.nextKey<"sigma1", 4>();
    } else if (k == 1) {
      w.nextKey<"sigma2", 4>();
    } else {
      w.nextKey<"sigma3", 4>();
    }
    w.beginObject();
    w.key("azimuth");
    w.real(line.azimuth);
    w.nextReal<"plunge", 5>(line.plunge);
    w.nextReal<"d_azimuth", 5>(n->DDIRE[k]);
    w.nextReal<"d_plunge", 5>(n->DPEN[k]);
    w.nextReal<"d_value", 5>(n->DSIG[k]);
    w.endObject();
  }
  w.endObject();
}

// A table's columns the program does not read, in the table's order; a
// name the header repeats made unique ("notes (2)").
void fields(Doc& w, const std::vector<std::pair<std::string, std::string>>& columns) {
  w.beginObject();
  std::vector<std::string> names;
  for (const auto& [column, value] : columns) {
    const std::string base = utf8Text(column);
    std::string name = base;
    for (int k = 2; std::find(names.begin(), names.end(), name) != names.end(); ++k)
      name = base + " (" + std::to_string(k) + ")";
    w.textKey(name);
    w.string(utf8Text(value));
    names.push_back(std::move(name));
  }
  w.endObject();
}

// The site: a table's station and position, each null where not given.
void site(Doc& w, const RunInputs& in) {
  w.beginObject();
  w.key("station");
  w.textOrNull(in.station);
  const std::pair<const char*, const std::optional<double>*> place[] = {
      {"latitude", &in.latitude}, {"longitude", &in.longitude}, {"x", &in.x}, {"y", &in.y}};
  for (const auto& [name, v] : place) {
    w.key(name);
    if (*v) {
      w.number(**v);
    } else {
      w.null();
    }
  }
  w.endObject();
}

// An axis as an object of members at depth kDepth.
template <int kDepth>
void lineObject(Doc& w, double azimuth, double plunge) {
  w.beginObject();
  w.key("azimuth");
  w.derived(azimuth);
  w.nextDerived<"plunge", kDepth>(plunge);
  w.endObject();
}

// A datum: the record, its vectors, how the answer fits it (deviation, rank,
// kept), and under four_stage how the report's final tensor fits it; with
// phases, its phase and memberships.
void datum(Doc& w, const RunResult& run, std::size_t i, const DatumFinding* answer) {
  // The datum's members are at depth 3 (the document, "data", the datum),
  // those of its objects at depth 4.
  const DatumResult& d = run.data[i];
  w.beginObject();
  w.key("number");
  w.integer(d.number);
  w.nextKey<"line", 3>();
  w.integer(d.line);
  w.nextKey<"label", 3>();
  w.string(trimRight(d.label));
  w.nextKey<"id", 3>();
  w.textOrNull(d.id);
  w.nextKey<"fields", 3>();
  fields(w, d.fields);
  w.nextKey<"strike", 3>();
  w.integer(d.strike);
  w.nextKey<"dip", 3>();
  w.integer(d.dip);
  w.nextKey<"dip_quadrant", 3>();
  letter(w, d.dipQuadrant);
  w.nextKey<"pitch", 3>();
  w.integer(d.pitch);
  w.nextKey<"pitch_quadrant", 3>();
  letter(w, d.pitchQuadrant);
  w.nextKey<"striation_azimuth", 3>();
  w.integer(d.striationAzimuth);
  w.nextKey<"sense", 3>();
  letter(w, d.sense);
  w.nextKey<"sense_known", 3>();
  w.boolean(d.senseKnown);
  w.nextKey<"weight", 3>();
  w.number(d.weight);
  w.nextKey<"normal", 3>();
  w.vector3At<4>(d.normal);
  w.nextKey<"slip", 3>();
  w.vector3At<4>(d.slip);
  if (answer) {
    w.nextDerived<"deviation_rad", 3>(answer->deviation);
    w.nextDerived<"deviation_deg", 3>(space::degrees(answer->deviation));
    w.nextKey<"rank", 3>();
    w.integer(answer->rank);
    w.nextKey<"kept", 3>();
    w.boolean(answer->kept);
    w.nextKey<"p_axis", 3>();
    lineObject<4>(w, answer->pAzimuth, answer->pPlunge);
    w.nextKey<"t_axis", 3>();
    lineObject<4>(w, answer->tAzimuth, answer->tPlunge);
    w.nextDerived<"dilation_tendency", 3>(answer->dilationTendency);
    w.nextDerived<"slip_tendency", 3>(answer->slipTendency);
    w.nextDerived<"normal_stress", 3>(answer->normalStress);
    w.nextDerived<"instability", 3>(answer->instability);
  } else {
    for (const char* name : {"deviation_rad", "deviation_deg", "rank"}) {
      w.key(name);
      w.null();
    }
    w.key("kept");
    w.boolean(false);
    for (const char* name : {"p_axis", "t_axis", "dilation_tendency", "slip_tendency", "normal_stress", "instability"}) {
      w.key(name);
      w.null();
    }
  }
  w.nextKey<"four_stage", 3>();
  if (run.fourStageSkipped) {
    w.null();  // a large site: no four-stage search
  } else {
    w.beginObject();
    w.key("deviation_rad");
    w.real(d.deviation);
    w.nextDerived<"deviation_deg", 4>(space::degrees(static_cast<double>(d.deviation)));
    w.nextKey<"rank", 4>();
    w.integer(d.rank);
    w.nextKey<"kept", 4>();
    w.boolean(d.kept);
    w.endObject();
  }
  w.nextKey<"nearest", 3>();
  nearest(w, d.nearest);
  if (run.phases && i < run.phases->phaseOf.size()) {
    const std::int32_t id = run.phases->phaseOf[i];
    w.nextKey<"phase", 3>();
    if (id > 0) {
      w.integer(id);
    } else {
      w.null();
    }
    w.nextKey<"membership", 3>();
    w.beginArray();
    for (const double m : run.phases->membership[i]) w.derived(m);
    w.endArray();
  }
  if (d.nodalPlane != 0) {
    // A focal mechanism's plane chosen as the fault: 1 as given, 2 derived.
    w.nextKey<"nodal_plane", 3>();
    w.integer(d.nodalPlane);
  }
  w.endObject();
}

// An angle that may be undetermined (+infinity): null then (as any value
// that is not finite).
void angleOrNull(Doc& w, double deg) { w.derived(deg); }

// Calibrated errors of the axes and of R, with the answer's cones of them
// when they belong to the answer.
void errorSet(Doc& w, const std::optional<AnswerErrors>& e, const AnswerErrors* cones = nullptr) {
  if (!e) {
    w.null();
    return;
  }
  w.beginObject();
  for (int k = 0; k < 3; ++k) {
    w.sigmaKey(k);
    w.beginObject();
    w.key("azimuth");
    w.derived(e->azimuthDeg[k]);
    w.key("plunge");
    w.derived(e->plungeDeg[k]);
    if (cones) {
      w.key("cone68_deg");
      angleOrNull(w, cones->cone68Deg[k]);
      w.key("cone95_deg");
      angleOrNull(w, cones->cone95Deg[k]);
    }
    w.endObject();
  }
  w.key("R");
  w.derived(e->R);
  w.endObject();
}

void confidence(Doc& w, const std::optional<Confidence>& c) {
  if (!c) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("method");
  w.string(c->method);
  w.key("axes");
  w.axesOf("cone68_deg", c->cone68Deg, "cone95_deg", c->cone95Deg);
  w.key("R68");
  w.pair(c->R68[0], c->R68[1]);
  w.key("R95");
  w.pair(c->R95[0], c->R95[1]);
  w.key("spread_deg");
  w.derived(c->spreadDeg);
  w.key("inliers");
  w.integer(c->inliers);
  w.key("trimming_factor");
  w.derived(c->trimmingFactor);
  w.key("pulling_data");
  w.integer(c->pullingData);
  w.key("pull_deg");
  w.beginObject();
  for (int k = 0; k < 3; ++k) {
    w.sigmaKey(k);
    w.derived(c->pullDeg[k]);
  }
  w.endObject();
  w.key("pull_R");
  w.derived(c->pullR);
  w.endObject();
}

void errors(Doc& w, const std::optional<LeastSquaresErrors>& e, const AnswerErrors* cones = nullptr) {
  if (!e) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("report");
  w.beginObject();
  for (int k = 0; k < 3; ++k) {
    w.sigmaKey(k);
    w.beginObject();
    w.key("azimuth");
    w.real(e->azimuthDeg[k]);
    w.key("plunge");
    w.real(e->plungeDeg[k]);
    w.endObject();
  }
  w.key("R");
  w.real(e->R);
  w.key("mean_deviation_deg");
  w.real(e->meanDeviationDeg);
  w.endObject();
  w.key("calibrated");
  errorSet(w, verify::calibratedErrors(*e), cones);
  w.key("smin");
  w.real(e->SMIN);
  w.key("n");
  w.integer(e->N);
  w.key("singular_values");
  w.beginArray();
  for (const float s : e->singularValues) w.real(s);
  w.endArray();
  w.endObject();
}

void histogram(Doc& w, const std::vector<HistogramClass>& classes) {
  w.beginArray();
  for (const HistogramClass& c : classes) {
    w.beginObject();
    w.key("low_deg");
    w.integer(c.lowDeg);
    w.key("high_deg");
    w.integer(c.highDeg);
    w.key("low_rad");
    w.real(c.low);
    w.key("high_rad");
    w.real(c.high);
    w.key("cumulative");
    w.integer(c.cumulative);
    w.key("numbers");
    w.beginArray();
    for (const std::int32_t n : c.numbers) w.integer(n);
    w.endArray();
    w.endObject();
  }
  w.endArray();
}

void warnings(Doc& w, const std::vector<RunWarning>& list) {
  w.beginArray();
  for (const RunWarning& r : list) {
    w.beginObject();
    w.key("file");
    w.string(utf8Text(r.file));
    w.key("line");
    if (r.line > 0) {
      w.integer(r.line);
    } else {
      w.null();
    }
    w.key("code");
    w.string(r.code.empty() ? std::string_view("input") : std::string_view(r.code));
    w.key("axes");
    w.beginArray();
    for (const std::string& a : r.axes) w.string(a);
    w.endArray();
    w.key("message");
    w.string(utf8Text(r.message));
    w.endObject();
  }
  w.endArray();
}

// The answer of the run, from its findings: its misfit is that of the
// vectors and R written here, by the one misfit function.
void result(Doc& w, const RunResult& run) {
  if (!run.findings) {
    w.null();
    return;
  }
  const Findings& f = *run.findings;
  w.beginObject();
  w.key("source");
  w.string(f.source);
  BlockValues own;
  own.misfit = static_cast<float>(f.misfit);
  own.misfitAll = static_cast<float>(f.misfitAll);
  own.regime = f.regimeAscii;
  own.regimeCode = f.regimeCode;
  own.shmaxGiven = true;
  own.shmax = f.shmaxAzimuth;
  tensorMembers(w, f.tensor, own);
  w.key("shmax_undetermined");
  if (f.shmaxAzimuth) {
    w.null();
  } else {
    w.string(f.shmaxUndetermined);
  }
  w.key("mean_deviation_deg");
  w.derived(f.meanDeviationDeg);
  // A large site: the four-stage search did not run.
  const bool skipped = run.fourStageSkipped;
  w.key("four_stage_misfit");
  if (skipped) {
    w.null();
  } else {
    w.derived(f.fourStageMisfit);
  }
  w.key("four_stage_axis_angles_deg");
  if (skipped) {
    w.null();
  } else {
    w.beginObject();
    for (int k = 0; k < 3; ++k) {
      w.sigmaKey(k);
      w.derived(f.fourStageAxisDeg[k]);
    }
    w.endObject();
  }
  w.key("four_stage_R_change");
  if (skipped) {
    w.null();
  } else {
    w.derived(f.fourStageRatioChange);
  }
  w.key("friction");
  w.derived(f.friction);
  w.endObject();
}

// Without any known sense of slip, the opposite of the answer (sigma1 and
// sigma3 exchanged, R become 1 - R), which fits the lines as well.
void resultOpposite(Doc& w, const RunResult& run) {
  if (!run.findings || !run.findings->opposite) {
    w.null();
    return;
  }
  const OppositeTensor& o = *run.findings->opposite;
  BlockValues own;
  own.misfit = static_cast<float>(o.misfit);
  own.misfitAll = static_cast<float>(o.misfitAll);
  w.beginObject();
  tensorMembers(w, o.tensor, own);
  w.endObject();
}

// The report's final tensor, how it fits the data (histogram) and the
// least-squares errors made for it.
void fourStage(Doc& w, const RunResult& run) {
  if (!run.stage3) {
    w.null();
    return;
  }
  w.beginObject();
  tensorMembers(w, *run.stage3);
  w.key("histogram");
  histogram(w, run.histogram);
  // The answer's cones of them when the answer is this tensor.
  w.key("errors");
  errors(w, run.errors, run.findings && run.findings->errors ? &*run.findings->errors : nullptr);
  w.endObject();
}

// The errors of the answer: the report's least-squares errors when the answer
// is the tensor they were made for, else null (four_stage.errors keeps them).
void answerErrors(Doc& w, const RunResult& run) {
  if (!run.findings || !run.findings->errors) {
    w.null();
    return;
  }
  errors(w, run.errors, &*run.findings->errors);
}

void alternatives(Doc& w, const std::vector<AlternativeTensor>& list) {
  w.beginArray();
  for (const AlternativeTensor& a : list) {
    w.beginObject();
    BlockValues own;
    own.misfit = static_cast<float>(a.misfit);
    tensorMembers(w, a.block, own);
    w.key("axis_angles_deg");
    w.beginObject();
    for (int k = 0; k < 3; ++k) {
      w.sigmaKey(k);
      w.derived(a.axisAngleDeg[k]);
    }
    w.endObject();
    w.endObject();
  }
  w.endArray();
}

// A resampled axis as [azimuth, plunge] in degrees, the line's lower end.
void lineOf(Doc& w, const float (&v)[3]) {
  const space::Line line = space::lineOf({v[0], v[1], v[2]});
  w.pair(line.trend, line.plunge);
}

void bootstrap(Doc& w, const std::optional<BootstrapSummary>& b) {
  if (!b) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("resamples");
  w.integer(b->resamples);
  w.key("seed");
  w.unsignedInteger(b->seed);
  w.key("data");
  w.integer(b->data);
  w.key("axes");
  w.axesOf("cone68_deg", b->cone68Deg, "cone95_deg", b->cone95Deg);
  w.key("R68");
  w.pair(b->R68[0], b->R68[1]);
  w.key("R95");
  w.pair(b->R95[0], b->R95[1]);
  w.key("exchanged_sigma1_sigma2");
  w.derived(b->exchanged12);
  w.key("exchanged_sigma2_sigma3");
  w.derived(b->exchanged23);
  w.key("samples");
  w.beginArray();
  for (const ResampledTensor& t : b->samples) {
    w.beginObject();
    for (int k = 0; k < 3; ++k) {
      w.sigmaKey(k);
      lineOf(w, t.axes[k]);
    }
    w.key("R");
    w.real(t.R);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

// The data separated into stress phases: the evidence for their number and
// each phase's tensor as a result block, refined on its members.
void phaseSeparation(Doc& w, const std::optional<PhaseSeparation>& s) {
  if (!s) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("chosen_K");
  w.integer(s->chosenK);
  w.key("margin");
  w.derived(s->margin);
  w.key("criterion");
  w.beginArray();
  for (const PhaseCriterion& c : s->criterion) {
    w.beginObject();
    w.key("K");
    w.integer(c.K);
    w.key("bic");
    w.derived(c.bic);
    w.key("candidate");
    w.boolean(c.candidate);
    w.endObject();
  }
  w.endArray();
  w.key("phases");
  w.beginArray();
  for (const StressPhase& p : s->phases) {
    w.beginObject();
    w.key("id");
    w.integer(p.id);
    w.key("members");
    w.integer(p.members);
    w.key("share");
    w.derived(p.share);
    BlockValues own;
    own.misfit = static_cast<float>(p.misfit);
    own.misfitAll = static_cast<float>(p.misfit);
    own.regime = p.regimeAscii;
    own.regimeCode = p.regimeCode;
    own.shmaxGiven = true;
    own.shmax = p.shmaxAzimuth;
    tensorMembers(w, p.tensor, own);
    w.key("mean_deviation_deg");
    w.derived(p.meanDeviationDeg);
    w.key("confidence");
    confidence(w, p.confidence);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

// The bedding the data were back-tilted by, and the tilt test.
void tiltTest(Doc& w, const std::optional<TiltTest>& t) {
  if (!t) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("bedding");
  if (t->perDatum) {
    w.null();
  } else {
    w.beginObject();
    w.key("dip_direction");
    w.derived(t->dipDirection);
    w.key("dip");
    w.derived(t->dip);
    w.key("overturned");
    w.boolean(t->overturned);
    w.endObject();
  }
  w.key("per_datum");
  w.boolean(t->perDatum);
  w.key("misfit_after");
  w.derivedOrNull(t->misfitAfter);
  w.key("misfit_before");
  w.derivedOrNull(t->misfitBefore);
  w.key("better");
  if (t->better.empty()) {
    w.null();
  } else {
    w.string(t->better);
  }
  w.endObject();
}

}  // namespace

nlohmann::ordered_json runJsonValue(const RunResult& run, const JsonExtras& extras) {
  return nlohmann::ordered_json::parse(runJson(run, extras));
}

std::string runJson(const RunResult& run, const JsonExtras& extras) {
  Doc w;
  // About 1.8 kB a datum and 12 kB besides (more with resamples or phases).
  w.reserve(16384 + 2048 * run.data.size());
  w.beginObject();
  w.key("format");
  w.string("quenor-result");
  w.key("version");
  w.integer(4);
  w.key("program_version");
  w.textOrNull(extras.programVersion);
  w.key("status");
  w.string(run.completed() ? "ok" : "failed");
  w.key("error");
  w.textOrNull(run.error);
  w.key("exit_status");
  w.integer(run.exitStatus);
  w.key("result");
  result(w, run);
  w.key("result_opposite");
  resultOpposite(w, run);
  w.key("four_stage");
  fourStage(w, run);
  w.key("alternatives");
  alternatives(w, run.alternatives);
  w.key("bootstrap");
  bootstrap(w, run.bootstrap);
  w.key("errors");
  answerErrors(w, run);
  w.key("confidence");
  if (run.findings) {
    confidence(w, run.findings->confidence);
  } else {
    w.null();
  }
  w.key("inputs");
  inputs(w, run.inputs);
  w.key("site");
  site(w, run.inputs);
  std::int32_t kept = 0;
  if (run.findings)
    for (std::size_t i = 0; i < run.data.size(); ++i) kept += run.findings->data[i].kept ? 1 : 0;
  w.key("data_read");
  w.integer(run.dataRead);
  w.key("data_selected");
  w.integer(static_cast<std::int32_t>(run.data.size()));
  w.key("data_kept");
  w.integer(kept);
  w.key("data");
  w.beginArray();
  for (std::size_t i = 0; i < run.data.size(); ++i) datum(w, run, i, run.findings ? &run.findings->data[i] : nullptr);
  w.endArray();
  w.key("stages");
  w.beginObject();
  w.key("draw");
  if (run.stage1) {
    w.beginObject();
    const char* const names[] = {"psi_rad", "teta_rad", "phi_rad", "R"};
    for (int k = 0; k < 4; ++k) {
      w.key(names[k]);
      w.real(run.stage1->X[k]);
    }
    w.key("misfit");
    w.real(run.stage1->misfit);
    w.endObject();
  } else {
    w.null();
  }
  w.key("imposed");
  optionalBlock(w, run.imposed);
  w.key("stage2_iterations");
  w.integer(run.stage2Iterations);
  w.key("stage2");
  optionalBlock(w, run.stage2);
  w.key("stage3");
  optionalBlock(w, run.stage3);
  w.endObject();
  w.key("histogram");
  if (run.findings) {
    histogram(w, run.findings->histogram);
  } else {
    w.beginArray();
    w.endArray();
  }
  w.key("warnings");
  warnings(w, run.warnings);
  w.key("phases");
  phaseSeparation(w, run.phases);
  w.key("tilt");
  tiltTest(w, run.tilt);
  w.endObject();
  return std::move(w).finish();
}

}  // namespace output

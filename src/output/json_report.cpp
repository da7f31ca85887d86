// The result value of a run as JSON. Conventions, the same for every field:
// - reals are written in single precision, the shortest decimal that reads
//   back to the same float (float_text.hpp); values the run computed are
//   exact, values derived here (deviation_deg, calibrated errors,
//   shmax_azimuth) are computed in double and rounded to float;
// - a real that is not finite, and anything undefined or absent, is null;
// - angles of axes are in degrees; names ending in _rad are in radians;
// - vectors and tensors are in geographic axes: x east, y north, z up;
// - text of the inputs is written as UTF-8 (utf8_text.hpp).
#include "output/json_report.hpp"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <string>

#include "analysis/regime.hpp"
#include "analysis/shmax.hpp"
#include "output/float_text.hpp"
#include "output/utf8_text.hpp"
#include "shared/lower_hemisphere.hpp"
#include "shared/run_result.hpp"
#include "shared/space_vector.hpp"
#include "verify/findings.hpp"

namespace output {

namespace {

using Json = nlohmann::ordered_json;

Json real(float x) {
  if (!std::isfinite(x)) return nullptr;
  return floatDecimal(x);
}

// A value derived in double, written at the precision of the values it came from.
Json derived(double x) {
  if (!std::isfinite(x)) return nullptr;
  return real(static_cast<float>(x));
}

template <class T>
Json optionalInt(const std::optional<T>& v) {
  if (!v) return nullptr;
  return *v;
}

Json optionalReal(const std::optional<float>& v) {
  if (!v) return nullptr;
  return real(*v);
}

Json vector3(const float (&v)[3]) { return Json::array({real(v[0]), real(v[1]), real(v[2])}); }

// A one-character field of a data record: "" when blank.
Json letter(char c) { return c == ' ' ? std::string() : utf8Text(std::string(1, c)); }

std::string trimRight(const std::string& s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : utf8Text(s.substr(0, end + 1));
}

const char* const kSigma[3] = {"sigma1", "sigma2", "sigma3"};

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
Json downward(const float (&v)[3]) {
  if (v[2] > 0.0f) return Json::array({real(-v[0]), real(-v[1]), real(-v[2])});
  return vector3(v);
}

Json tensorBlock(const TensorBlock& b) {
  Json j = Json::object();
  for (int k = 0; k < 3; ++k) {
    const PrincipalAxis& a = b.sigma[k];
    const LineAngles line = lowerHemisphere(a.azimuth, a.plunge);
    j[kSigma[k]] = {{"azimuth", real(line.azimuth)},
                    {"plunge", real(line.plunge)},
                    {"value", real(a.value)},
                    {"vector", downward(b.axes[k])}};
  }
  j["R"] = real(b.ratio);
  j["misfit"] = real(b.misfitBest);
  j["misfit_all"] = real(b.misfitAll);
  const analysis::Regime regime = analysis::classifyRegime(b);
  j["regime"] = analysis::regimeAsciiName(regime);
  j["regime_code"] = analysis::regimeCode(regime);
  const std::optional<double> shmax = analysis::shmaxAzimuth(b);
  j["shmax_azimuth"] = shmax ? derived(*shmax) : Json(nullptr);
  j["parameters"] = {{"psi_rad", real(b.PSI)},
                     {"teta_rad", real(b.TETA)},
                     {"phi_rad", real(b.PHI)},
                     {"R", real(b.R)}};
  j["tensor"] = Json::array({vector3(b.T[0]), vector3(b.T[1]), vector3(b.T[2])});
  return j;
}

template <class Block>
Json optionalBlock(const std::optional<Block>& b) {
  if (!b) return nullptr;
  return tensorBlock(*b);
}

Json inputs(const RunInputs& in) {
  return {{"parameters_file", utf8Text(in.parametersFile)},
          {"data_file", utf8Text(in.dataFile)},
          {"report_file", utf8Text(in.reportFile)},
          {"title", utf8Text(in.title)},
          {"isel", in.ISEL},
          {"iecho", in.IECHO},
          {"list", in.LIST},
          {"indx", in.INDX},
          {"pourc", in.POURC},
          {"ntir", in.NTIR},
          {"iseed", in.ISEED},
          {"imp", in.IMP},
          {"ind", in.IND},
          {"imposed",
           {{"sigma1_azimuth", optionalInt(in.DIR1)},
            {"sigma1_plunge", optionalInt(in.PEND1)},
            {"sigma3_azimuth", optionalInt(in.DIR3)},
            {"sigma3_plunge", optionalInt(in.PEND3)},
            {"psi_rad", optionalReal(in.PSI)},
            {"teta_rad", optionalReal(in.TETA)},
            {"phi_rad", optionalReal(in.PHI)},
            {"R", optionalReal(in.R)}}}};
}

Json nearest(const std::optional<NearestTensor>& n) {
  if (!n) return nullptr;
  Json j = Json::object();
  j["slip_cosine"] = real(n->ST);
  j["parameter_change_sq"] = real(n->DX2);
  for (int k = 0; k < 3; ++k) {
    const LineAngles line = lowerHemisphere(n->azimuth[k], n->plunge[k]);
    Json axis = Json::object();
    axis["azimuth"] = real(line.azimuth);
    axis["plunge"] = real(line.plunge);
    axis["d_azimuth"] = real(n->DDIRE[k]);
    axis["d_plunge"] = real(n->DPEN[k]);
    axis["d_value"] = real(n->DSIG[k]);
    j[kSigma[k]] = std::move(axis);
  }
  return j;
}

// A table's columns the program does not read, in the table's order; a
// name the header repeats made unique ("notes (2)").
Json fields(const std::vector<std::pair<std::string, std::string>>& columns) {
  Json j = Json::object();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string base = utf8Text(columns[i].first);
    std::string name = base;
    for (int k = 2; j.contains(name); ++k) name = base + " (" + std::to_string(k) + ")";
    j[name] = utf8Text(columns[i].second);
  }
  return j;
}

// The site: a table's station and position, each null where not given.
Json site(const RunInputs& in) {
  const auto coordinate = [](const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); };
  return {{"station", in.station.empty() ? Json(nullptr) : Json(utf8Text(in.station))},
          {"latitude", coordinate(in.latitude)},
          {"longitude", coordinate(in.longitude)},
          {"x", coordinate(in.x)},
          {"y", coordinate(in.y)}};
}

// A datum: the record, its vectors, how the answer fits it (deviation, rank,
// kept), and under four_stage how the report's final tensor fits it.
Json datum(const DatumResult& d, const DatumFinding* answer) {
  // Built field by field, each value moved in: a nested initialiser list
  // would copy every inner object again.
  Json j = Json::object();
  j["number"] = d.number;
  j["line"] = d.line;
  j["label"] = trimRight(d.label);
  j["id"] = d.id.empty() ? Json(nullptr) : Json(utf8Text(d.id));
  j["fields"] = fields(d.fields);
  j["strike"] = d.strike;
  j["dip"] = d.dip;
  j["dip_quadrant"] = letter(d.dipQuadrant);
  j["pitch"] = d.pitch;
  j["pitch_quadrant"] = letter(d.pitchQuadrant);
  j["striation_azimuth"] = d.striationAzimuth;
  j["sense"] = letter(d.sense);
  j["normal"] = vector3(d.normal);
  j["slip"] = vector3(d.slip);
  if (answer) {
    j["deviation_rad"] = derived(answer->deviation);
    j["deviation_deg"] = derived(space::degrees(answer->deviation));
    j["rank"] = answer->rank;
    j["kept"] = answer->kept;
    j["p_axis"] = {{"azimuth", derived(answer->pAzimuth)}, {"plunge", derived(answer->pPlunge)}};
    j["t_axis"] = {{"azimuth", derived(answer->tAzimuth)}, {"plunge", derived(answer->tPlunge)}};
    j["dilation_tendency"] = derived(answer->dilationTendency);
    j["slip_tendency"] = derived(answer->slipTendency);
    j["normal_stress"] = derived(answer->normalStress);
    j["instability"] = derived(answer->instability);
  } else {
    j["deviation_rad"] = nullptr;
    j["deviation_deg"] = nullptr;
    j["rank"] = nullptr;
    j["kept"] = false;
    j["p_axis"] = nullptr;
    j["t_axis"] = nullptr;
    j["dilation_tendency"] = nullptr;
    j["slip_tendency"] = nullptr;
    j["normal_stress"] = nullptr;
    j["instability"] = nullptr;
  }
  Json four = Json::object();
  four["deviation_rad"] = real(d.deviation);
  four["deviation_deg"] = derived(space::degrees(static_cast<double>(d.deviation)));
  four["rank"] = d.rank;
  four["kept"] = d.kept;
  j["four_stage"] = std::move(four);
  j["nearest"] = nearest(d.nearest);
  return j;
}

// An angle that may be undetermined (+infinity): null then.
Json angleOrNull(double deg) { return std::isfinite(deg) ? derived(deg) : Json(nullptr); }

// Calibrated errors of the axes and of R, with the answer's cones of them
// when they belong to the answer.
Json errorSet(const std::optional<AnswerErrors>& e, const AnswerErrors* cones = nullptr) {
  if (!e) return nullptr;
  Json j = Json::object();
  for (int k = 0; k < 3; ++k) {
    j[kSigma[k]] = {{"azimuth", derived(e->azimuthDeg[k])}, {"plunge", derived(e->plungeDeg[k])}};
    if (cones) {
      j[kSigma[k]]["cone68_deg"] = angleOrNull(cones->cone68Deg[k]);
      j[kSigma[k]]["cone95_deg"] = angleOrNull(cones->cone95Deg[k]);
    }
  }
  j["R"] = derived(e->R);
  return j;
}

Json confidence(const std::optional<Confidence>& c) {
  if (!c) return nullptr;
  Json axes = Json::object();
  for (int k = 0; k < 3; ++k) {
    axes[kSigma[k]] = {{"cone68_deg", angleOrNull(c->cone68Deg[k])}, {"cone95_deg", angleOrNull(c->cone95Deg[k])}};
  }
  Json j = {{"method", c->method},
            {"axes", axes},
            {"R68", Json::array({derived(c->R68[0]), derived(c->R68[1])})},
            {"R95", Json::array({derived(c->R95[0]), derived(c->R95[1])})}};
  j["spread_deg"] = derived(c->spreadDeg);
  j["inliers"] = c->inliers;
  j["trimming_factor"] = c->method == "linearised" ? derived(c->trimmingFactor) : Json(nullptr);
  j["pulling_data"] = c->pullingData;
  j["pull_deg"] = {{"sigma1", derived(c->pullDeg[0])}, {"sigma2", derived(c->pullDeg[1])}, {"sigma3", derived(c->pullDeg[2])}};
  j["pull_R"] = derived(c->pullR);
  return j;
}

Json errors(const std::optional<LeastSquaresErrors>& e, const AnswerErrors* cones = nullptr) {
  if (!e) return nullptr;
  Json report = Json::object();
  for (int k = 0; k < 3; ++k) {
    report[kSigma[k]] = {{"azimuth", real(e->azimuthDeg[k])}, {"plunge", real(e->plungeDeg[k])}};
  }
  report["R"] = real(e->R);
  report["mean_deviation_deg"] = real(e->meanDeviationDeg);
  return {{"report", report},
          {"calibrated", errorSet(verify::calibratedErrors(*e), cones)},
          {"smin", real(e->SMIN)},
          {"n", e->N},
          {"singular_values", Json::array({real(e->singularValues[0]), real(e->singularValues[1]),
                                           real(e->singularValues[2]),
                                           real(e->singularValues[3])})}};
}

Json histogram(const std::vector<HistogramClass>& classes) {
  Json j = Json::array();
  for (const HistogramClass& c : classes) {
    j.push_back({{"low_deg", c.lowDeg},
                 {"high_deg", c.highDeg},
                 {"low_rad", real(c.low)},
                 {"high_rad", real(c.high)},
                 {"cumulative", c.cumulative},
                 {"numbers", c.numbers}});
  }
  return j;
}

Json warnings(const std::vector<RunWarning>& list) {
  Json j = Json::array();
  for (const RunWarning& w : list) {
    j.push_back({{"file", utf8Text(w.file)},
                 {"line", w.line > 0 ? Json(w.line) : Json(nullptr)},
                 {"code", w.code.empty() ? std::string("input") : w.code},
                 {"axes", w.axes},
                 {"message", utf8Text(w.message)}});
  }
  return j;
}

// The answer of the run, from its findings: its misfit is that of the
// vectors and R written here, by the one misfit function.
Json result(const RunResult& run) {
  if (!run.findings) return nullptr;
  const Findings& f = *run.findings;
  Json j = {{"source", f.source}};
  j.update(tensorBlock(f.tensor));
  j["misfit"] = derived(f.misfit);
  j["misfit_all"] = derived(f.misfitAll);
  j["regime"] = f.regimeAscii;
  j["regime_code"] = f.regimeCode;
  j["shmax_azimuth"] = f.shmaxAzimuth ? derived(*f.shmaxAzimuth) : Json(nullptr);
  j["shmax_undetermined"] = f.shmaxAzimuth ? Json(nullptr) : Json(f.shmaxUndetermined);
  j["mean_deviation_deg"] = derived(f.meanDeviationDeg);
  j["four_stage_misfit"] = derived(f.fourStageMisfit);
  j["four_stage_axis_angles_deg"] = {{"sigma1", derived(f.fourStageAxisDeg[0])},
                                     {"sigma2", derived(f.fourStageAxisDeg[1])},
                                     {"sigma3", derived(f.fourStageAxisDeg[2])}};
  j["four_stage_R_change"] = derived(f.fourStageRatioChange);
  if (run.fourStageSkipped) {
    // A large site: the four-stage search did not run.
    for (const char* key : {"four_stage_misfit", "four_stage_axis_angles_deg", "four_stage_R_change"}) j[key] = nullptr;
  }
  j["friction"] = derived(f.friction);
  return j;
}

// The report's final tensor, how it fits the data (histogram) and the
// least-squares errors made for it.
Json fourStage(const RunResult& run) {
  if (!run.stage3) return nullptr;
  Json j = tensorBlock(*run.stage3);
  j["histogram"] = histogram(run.histogram);
  // The answer's cones of them when the answer is this tensor.
  j["errors"] = errors(run.errors, run.findings && run.findings->errors ? &*run.findings->errors : nullptr);
  return j;
}

// The errors of the answer: the report's least-squares errors when the answer
// is the tensor they were made for, else null (four_stage.errors keeps them).
Json answerErrors(const RunResult& run) {
  if (!run.findings || !run.findings->errors) return nullptr;
  return errors(run.errors, &*run.findings->errors);
}

Json alternatives(const std::vector<AlternativeTensor>& list) {
  Json j = Json::array();
  for (const AlternativeTensor& a : list) {
    Json t = tensorBlock(a.block);
    t["misfit"] = derived(a.misfit);
    t["axis_angles_deg"] = {{"sigma1", derived(a.axisAngleDeg[0])},
                            {"sigma2", derived(a.axisAngleDeg[1])},
                            {"sigma3", derived(a.axisAngleDeg[2])}};
    j.push_back(std::move(t));
  }
  return j;
}

// A resampled axis as [azimuth, plunge] in degrees, the line's lower end.
Json lineOf(const float (&v)[3]) {
  const space::Line line = space::lineOf({v[0], v[1], v[2]});
  return Json::array({derived(line.trend), derived(line.plunge)});
}

Json bootstrap(const std::optional<BootstrapSummary>& b) {
  if (!b) return nullptr;
  Json cones = Json::object();
  for (int k = 0; k < 3; ++k) {
    cones[kSigma[k]] = {{"cone68_deg", derived(b->cone68Deg[k])}, {"cone95_deg", derived(b->cone95Deg[k])}};
  }
  Json samples = Json::array();
  for (const ResampledTensor& t : b->samples) {
    samples.push_back({{"sigma1", lineOf(t.axes[0])},
                       {"sigma2", lineOf(t.axes[1])},
                       {"sigma3", lineOf(t.axes[2])},
                       {"R", real(t.R)}});
  }
  return {{"resamples", b->resamples},
          {"seed", b->seed},
          {"data", b->data},
          {"axes", cones},
          {"R68", Json::array({derived(b->R68[0]), derived(b->R68[1])})},
          {"R95", Json::array({derived(b->R95[0]), derived(b->R95[1])})},
          {"exchanged_sigma1_sigma2", derived(b->exchanged12)},
          {"exchanged_sigma2_sigma3", derived(b->exchanged23)},
          {"samples", samples}};
}

// The data separated into stress phases: the evidence for their number and
// each phase's tensor as a result block, refined on its members.
Json phaseSeparation(const std::optional<PhaseSeparation>& s) {
  if (!s) return nullptr;
  Json criterion = Json::array();
  for (const PhaseCriterion& c : s->criterion) {
    criterion.push_back({{"K", c.K}, {"bic", derived(c.bic)}, {"candidate", c.candidate}});
  }
  Json list = Json::array();
  for (const StressPhase& p : s->phases) {
    Json j = {{"id", p.id}, {"members", p.members}, {"share", derived(p.share)}};
    j.update(tensorBlock(p.tensor));
    j["misfit"] = derived(p.misfit);
    j["misfit_all"] = derived(p.misfit);
    j["mean_deviation_deg"] = derived(p.meanDeviationDeg);
    j["regime"] = p.regimeAscii;
    j["regime_code"] = p.regimeCode;
    j["shmax_azimuth"] = p.shmaxAzimuth ? derived(*p.shmaxAzimuth) : Json(nullptr);
    j["confidence"] = confidence(p.confidence);
    list.push_back(std::move(j));
  }
  Json j = Json::object();
  j["chosen_K"] = s->chosenK;
  j["margin"] = derived(s->margin);
  j["criterion"] = std::move(criterion);
  j["phases"] = std::move(list);
  return j;
}

// The bedding the data were back-tilted by, and the tilt test.
Json tiltTest(const std::optional<TiltTest>& t) {
  if (!t) return nullptr;
  const auto misfit = [](const std::optional<double>& m) { return m ? derived(*m) : Json(nullptr); };
  return {{"bedding", {{"dip_direction", derived(t->dipDirection)}, {"dip", derived(t->dip)}, {"overturned", t->overturned}}},
          {"misfit_after", misfit(t->misfitAfter)},
          {"misfit_before", misfit(t->misfitBefore)},
          {"better", t->better.empty() ? Json(nullptr) : Json(t->better)}};
}

}  // namespace

Json runJsonValue(const RunResult& run, const JsonExtras& extras) {
  const bool ok = run.completed();
  std::int32_t kept = 0;
  Json data = Json::array();
  for (std::size_t i = 0; i < run.data.size(); ++i) {
    const DatumFinding* fit = run.findings ? &run.findings->data[i] : nullptr;
    kept += fit && fit->kept ? 1 : 0;
    Json d = datum(run.data[i], fit);
    if (run.fourStageSkipped) d["four_stage"] = nullptr;  // a large site: no four-stage search
    if (run.phases && i < run.phases->phaseOf.size()) {
      const std::int32_t id = run.phases->phaseOf[i];
      d["phase"] = id > 0 ? Json(id) : Json(nullptr);
      Json membership = Json::array();
      for (const double m : run.phases->membership[i]) membership.push_back(derived(m));
      d["membership"] = std::move(membership);
    }
    data.push_back(std::move(d));
  }

  Json draw = nullptr;
  if (run.stage1) {
    draw = {{"psi_rad", real(run.stage1->X[0])},
            {"teta_rad", real(run.stage1->X[1])},
            {"phi_rad", real(run.stage1->X[2])},
            {"R", real(run.stage1->X[3])},
            {"misfit", real(run.stage1->misfit)}};
  }

  Json j = {{"format", "quenor-result"}, {"version", 3}};
  j["program_version"] =
      extras.programVersion.empty() ? Json(nullptr) : Json(utf8Text(extras.programVersion));
  j["status"] = ok ? "ok" : "failed";
  j["error"] = run.error.empty() ? Json(nullptr) : Json(utf8Text(run.error));
  j["exit_status"] = run.exitStatus;
  j["result"] = result(run);
  j["four_stage"] = fourStage(run);
  j["alternatives"] = alternatives(run.alternatives);
  j["bootstrap"] = bootstrap(run.bootstrap);
  j["errors"] = answerErrors(run);
  j["confidence"] = run.findings ? confidence(run.findings->confidence) : Json(nullptr);
  j["inputs"] = inputs(run.inputs);
  j["site"] = site(run.inputs);
  j["data_read"] = run.dataRead;
  j["data_selected"] = static_cast<std::int32_t>(run.data.size());
  j["data_kept"] = kept;
  j["data"] = std::move(data);
  j["stages"] = {{"draw", draw},
                 {"imposed", optionalBlock(run.imposed)},
                 {"stage2_iterations", run.stage2Iterations},
                 {"stage2", optionalBlock(run.stage2)},
                 {"stage3", optionalBlock(run.stage3)}};
  j["histogram"] = run.findings ? histogram(run.findings->histogram) : Json::array();
  j["warnings"] = warnings(run.warnings);
  j["phases"] = phaseSeparation(run.phases);
  j["tilt"] = tiltTest(run.tilt);
  return j;
}

std::string runJson(const RunResult& run, const JsonExtras& extras) {
  return runJsonValue(run, extras).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace output

#include "verify/slip_misfit.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "shared/run_result.hpp"
#include "verify/fast_acos.hpp"

namespace verify {

namespace {

// cos(deviation) of a datum for R from its products with the axes (T a
// double or a vector of lanes: the same expression, the same bits); 0 (a right
// angle) for a plane without shear.
template <class T, class S>
inline T slipCosine(T p1, T p2, T p3, T q1, T q2, T sn, S R, T weak) {
  const T st = p1 * q1 + R * p2 * q2 - (p1 * p1 + R * p2 * p2) * sn;
  const T u = (S(1) - R) * p1 * p2, v = p1 * p3, w = R * p2 * p3;
  const T tt = u * u + v * v + w * w;
  // Below kWeakShear the direction of the shear is not the data's to give:
  // s . tau / kWeakShear fades the cosine to 0 (a right angle) as the shear
  // vanishes, continuous with s . tau / |tau| at |tau| = kWeakShear.
  const T c = st / maxOf(sqrtOf(tt), weak);
  return minOf(maxOf(c, T{} - S(1)), T{} + S(1));
}

// kWeakShear of sigma1 - sigma3; sigma1 - sigma3 of the values 1, R, 0 is 1
// for R in [0, 1].
inline double weakShear(double R) { return kWeakShear * (R > 1.0 ? R : R < 0.0 ? 1.0 - R : 1.0); }

// The values of a datum in the order the misfit holds them.
bool before(const SlipDatum& a, const SlipDatum& b) {
  return std::tie(a.normal, a.slip, a.weight, a.fieldWeight) < std::tie(b.normal, b.slip, b.weight, b.fieldWeight);
}

}  // namespace

std::vector<SlipDatum> slipData(const RunResult& r) {
  std::vector<SlipDatum> v;
  v.reserve(r.data.size());
  double total = 0.0;
  bool weighted = false;
  for (const DatumResult& d : r.data) {
    SlipDatum s;
    for (int i = 0; i < 3; ++i) {
      s.normal[i] = d.normal[i];
      s.slip[i] = d.slip[i];
    }
    s.fieldWeight = d.weight;
    s.senseKnown = d.senseKnown;
    weighted = weighted || d.weight != 1.0;
    total += d.weight;
    v.push_back(s);
  }
  // Weights scaled to add up to the number of data: any common factor of
  // the weights changes nothing.
  if (weighted && total > 0.0) {
    const double scale = static_cast<double>(v.size()) / total;
    for (SlipDatum& s : v) s.fieldWeight *= scale;
  }
  return v;
}

double deviation(const StressState& s, const SlipDatum& d) {
  const Mat3& a = s.axes;
  const double c = slipCosine(dot(a[0], d.normal), dot(a[1], d.normal), dot(a[2], d.normal), dot(a[0], d.slip),
                              dot(a[1], d.slip), dot(d.slip, d.normal), s.R, weakShear(s.R));
  return fastAcos(d.senseKnown ? c : absOf(c));
}

SlipMisfit::SlipMisfit(std::vector<SlipDatum> data, std::int32_t IND) : data_(std::move(data)) {
  std::vector<SlipDatum> held, lines;
  held.reserve(data_.size());
  for (const SlipDatum& d : data_) {
    total_ += massOf(d);
    if (massOf(d) > 0) (d.senseKnown ? held : lines).push_back(d);
  }
  const bool all = IND <= 0 || IND > total_;
  keep_ = all ? total_ : IND;
  IND_ = all ? static_cast<std::int32_t>(std::lround(total_)) : IND;
  trimmed_ = keep_ < total_ * (1.0 - 1e-12);
  std::sort(held.begin(), held.end(), before);
  std::sort(lines.begin(), lines.end(), before);
  // The data of known sense, then (in blocks of their own) the lines: the
  // lanes between them weigh 0 (any plane, any slip).
  const SlipDatum none{{0, 0, 1}, {1, 0, 0}, 0};
  const auto laidOut = [&](std::size_t width, std::size_t& lineBlocks) {
    std::vector<SlipDatum> v = held;
    if (!lines.empty()) {
      v.resize((held.size() + width - 1) / width * width, none);
      lineBlocks = v.size() / width;
      v.insert(v.end(), lines.begin(), lines.end());
    } else {
      lineBlocks = (v.size() + width - 1) / width;
    }
    return v;
  };
  const std::vector<SlipDatum> laid = laidOut(kLanes, lineBlocks_);
  const std::vector<SlipDatum> screenLaid = laidOut(kFloatLanes, lineScreenBlocks_);
  count_ = laid.size();
  const std::size_t blocks = (count_ + kLanes - 1) / kLanes;
  blocks_.resize(blocks);
  for (std::size_t i = 0; i < blocks * kLanes; ++i) {
    // Lanes past the data: a datum of weight 0.
    const SlipDatum d = i < count_ ? laid[i] : none;
    Block& b = blocks_[i / kLanes];
    const std::size_t l = i % kLanes;
    b.nx[l] = d.normal[0];
    b.ny[l] = d.normal[1];
    b.nz[l] = d.normal[2];
    b.sx[l] = d.slip[0];
    b.sy[l] = d.slip[1];
    b.sz[l] = d.slip[2];
    b.sn[l] = dot(d.slip, d.normal);
    b.w[l] = massOf(d);
  }
  screenBlocks_.resize((screenLaid.size() + kFloatLanes - 1) / kFloatLanes);
  for (std::size_t i = 0; i < screenBlocks_.size() * kFloatLanes; ++i) {
    const SlipDatum d = i < screenLaid.size() ? screenLaid[i] : none;
    ScreenBlock& b = screenBlocks_[i / kFloatLanes];
    const std::size_t l = i % kFloatLanes;
    b.nx[l] = static_cast<float>(d.normal[0]);
    b.ny[l] = static_cast<float>(d.normal[1]);
    b.nz[l] = static_cast<float>(d.normal[2]);
    b.sx[l] = static_cast<float>(d.slip[0]);
    b.sy[l] = static_cast<float>(d.slip[1]);
    b.sz[l] = static_cast<float>(d.slip[2]);
    b.sn[l] = static_cast<float>(dot(d.slip, d.normal));
    b.w[l] = static_cast<float>(massOf(d));
  }
  screenProducts_.resize(screenBlocks_.size());
  products_.resize(blocks);
  deviations_.resize(blocks);
  weights_.resize(count_);
  for (std::size_t i = 0; i < count_; ++i) weights_[i] = massOf(laid[i]);
  binOf_.resize(count_);
  pick_.resize(count_);
  // About two data to a bin, at most 1024 bins.
  std::size_t bins = 8;
  while (bins < 1024 && 2 * bins < count_) bins *= 2;
  binSum_.resize(bins);
  // The screen's bins: a sixteenth of a radian wide and more, few to walk.
  screenSum_.resize(std::min<std::size_t>(bins, 64));
  screenWeight_.resize(screenSum_.size());
  binWeight_.resize(bins);
}

void SlipMisfit::productsOf(const Mat3& a) {
  for (std::size_t j = 0; j < blocks_.size(); ++j) {
    const Block& b = blocks_[j];
    Products& p = products_[j];
    // The order of dot(): x, then y, then z.
    p.p1 = a[0][0] * b.nx + a[0][1] * b.ny + a[0][2] * b.nz;
    p.p2 = a[1][0] * b.nx + a[1][1] * b.ny + a[1][2] * b.nz;
    p.p3 = a[2][0] * b.nx + a[2][1] * b.ny + a[2][2] * b.nz;
    p.q1 = a[0][0] * b.sx + a[0][1] * b.sy + a[0][2] * b.sz;
    p.q2 = a[1][0] * b.sx + a[1][1] * b.sy + a[1][2] * b.sz;
  }
}

void SlipMisfit::squaresOf(double R) {
  ++evaluations_;
  const Lanes weak = broadcast(weakShear(R));
  const std::size_t lines = std::min(lineBlocks_, blocks_.size());
  for (std::size_t j = 0; j < lines; ++j) {
    const Products& p = products_[j];
    deviations_[j] = fastAcos(slipCosine(p.p1, p.p2, p.p3, p.q1, p.q2, blocks_[j].sn, R, weak));
  }
  // Lines: the deviation as a line, acos |cos|.
  for (std::size_t j = lines; j < blocks_.size(); ++j) {
    const Products& p = products_[j];
    deviations_[j] = fastAcos(absOf(slipCosine(p.p1, p.p2, p.p3, p.q1, p.q2, blocks_[j].sn, R, weak)));
  }
}

double SlipMisfit::smallestSum() {
  if (!trimmed_) {
    Lanes sum{};
    for (std::size_t j = 0; j < blocks_.size(); ++j) sum += blocks_[j].w * (deviations_[j] * deviations_[j]);
    return laneSum(sum);
  }
  // The deviations counted into bins of equal width over [0, pi]: the bins
  // below the one that holds the IND-th smallest are summed whole (each in
  // the data's order), that bin's smallest are picked by value.
  const auto last = static_cast<std::int32_t>(binSum_.size()) - 1;
  const double perRadian = static_cast<double>(last + 1) / 3.14159265358979323846;
  std::fill(binSum_.begin(), binSum_.end(), 0.0);
  std::fill(binWeight_.begin(), binWeight_.end(), 0.0);
  // Lanes of one type alias their doubles: the deviations in the data's order.
  const double* dev = reinterpret_cast<const double*>(deviations_.data());
  const auto n = static_cast<std::int32_t>(count_);
  for (std::int32_t i = 0; i < n; ++i) {
    const double d = dev[i];
    const std::int32_t k = std::min(static_cast<std::int32_t>(d * perRadian), last);
    binOf_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(k);
    const double w = weights_[static_cast<std::size_t>(i)];
    binSum_[static_cast<std::size_t>(k)] += w * (d * d);
    binWeight_[static_cast<std::size_t>(k)] += w;
  }
  double sum = 0.0;
  double need = keep_;
  std::size_t k = 0;
  for (; need > binWeight_[k] && k < static_cast<std::size_t>(last); ++k) {
    sum += binSum_[k];
    need -= binWeight_[k];
  }
  // That bin's data, sorted by value (by insertion: a bin holds few).
  std::size_t m = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (binOf_[static_cast<std::size_t>(i)] != k) continue;
    const std::pair<double, double> x{dev[i] * dev[i], weights_[static_cast<std::size_t>(i)]};
    std::size_t j = m++;
    for (; j > 0 && x.first < pick_[j - 1].first; --j) pick_[j] = pick_[j - 1];
    pick_[j] = x;
  }
  for (std::size_t i = 0; need > 0 && i < m; ++i) {
    const double take = std::min(need, pick_[i].second);
    sum += take * pick_[i].first;
    need -= take;
  }
  return sum;
}

double SlipMisfit::all(const StressState& s) {
  productsOf(s.axes);
  squaresOf(s.R);
  Lanes sum{};
  for (std::size_t j = 0; j < blocks_.size(); ++j) sum += blocks_[j].w * (deviations_[j] * deviations_[j]);
  return laneSum(sum);
}

double SlipMisfit::operator()(const StressState& s) {
  productsOf(s.axes);
  squaresOf(s.R);
  return smallestSum();
}

void SlipMisfit::ratios(const Mat3& axes, const double* R, std::size_t count, double* misfits) {
  productsOf(axes);
  for (std::size_t k = 0; k < count; ++k) {
    squaresOf(R[k]);
    misfits[k] = smallestSum();
  }
}

void SlipMisfit::screen(const Mat3& a, const float* R, std::size_t count, float* values) {
  float m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) m[i][k] = static_cast<float>(a[i][k]);
  // What does not change with R: s . tau = A + R B and
  // |tau|^2 = (1 - R)^2 X + Y + R^2 Z.
  for (std::size_t j = 0; j < screenBlocks_.size(); ++j) {
    const ScreenBlock& b = screenBlocks_[j];
    const FloatLanes p1 = m[0][0] * b.nx + m[0][1] * b.ny + m[0][2] * b.nz;
    const FloatLanes p2 = m[1][0] * b.nx + m[1][1] * b.ny + m[1][2] * b.nz;
    const FloatLanes p3 = m[2][0] * b.nx + m[2][1] * b.ny + m[2][2] * b.nz;
    const FloatLanes q1 = m[0][0] * b.sx + m[0][1] * b.sy + m[0][2] * b.sz;
    const FloatLanes q2 = m[1][0] * b.sx + m[1][1] * b.sy + m[1][2] * b.sz;
    const FloatLanes p12 = p1 * p2, p13 = p1 * p3, p23 = p2 * p3;
    screenProducts_[j] = {p1 * (q1 - p1 * b.sn), p2 * (q2 - p2 * b.sn), p12 * p12, p13 * p13, p23 * p23};
  }
  const auto last = static_cast<std::int32_t>(screenSum_.size()) - 1;
  const FloatLanes perRadian = broadcast(static_cast<float>(last + 1) / 3.14159265f);
  const FloatLanes lastBin = broadcast(static_cast<float>(last));
  const FloatLanes one = broadcast(1.0f);
  const bool trimmed = trimmed_;
  for (std::size_t k = 0; k < count; ++k) {
    const float r = R[k], r1 = (1.0f - r) * (1.0f - r), r2 = r * r;
    const FloatLanes weak = broadcast(static_cast<float>(weakShear(r)));
    FloatLanes sum{};
    if (trimmed) {
      std::fill(screenSum_.begin(), screenSum_.end(), 0.0f);
      std::fill(screenWeight_.begin(), screenWeight_.end(), 0.0f);
    }
    for (std::size_t j = 0; j < screenBlocks_.size(); ++j) {
      const ScreenProducts& p = screenProducts_[j];
      const ScreenBlock& b = screenBlocks_[j];
      const FloatLanes st = p.A + r * p.B;
      const FloatLanes tt = r1 * p.X + p.Y + r2 * p.Z;
      const FloatLanes c = minOf(maxOf(st / maxOf(sqrtOf(tt), weak), -one), one);
      const FloatLanes d = screenAcos(j < lineScreenBlocks_ ? c : absOf(c));
      const FloatLanes sq = b.w * (d * d);
      if (!trimmed) {
        sum += sq;
        continue;
      }
      // The bins of smallestSum().
      const FloatMask bin = __builtin_convertvector(minOf(d * perRadian, lastBin), FloatMask);
#pragma GCC unroll 4
      for (int l = 0; l < kFloatLanes; ++l) {
        screenSum_[static_cast<std::size_t>(bin[l])] += sq[l];
        screenWeight_[static_cast<std::size_t>(bin[l])] += b.w[l];
      }
    }
    if (!trimmed) {
      values[k] = (sum[0] + sum[1]) + (sum[2] + sum[3]);
      continue;
    }
    // The bin that holds the IND-th smallest counted at its mean: within a
    // bin's width of the sum.
    float total = 0.0f;
    float need = static_cast<float>(keep_);
    std::size_t b = 0;
    for (; need > screenWeight_[b] && b < static_cast<std::size_t>(last); ++b) {
      total += screenSum_[b];
      need -= screenWeight_[b];
    }
    values[k] = screenWeight_[b] > 0.0f ? total + need * (screenSum_[b] / screenWeight_[b]) : total;
  }
}

}  // namespace verify

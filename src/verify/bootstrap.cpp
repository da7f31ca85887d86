/*
 * Estimates the spread of the recommended tensor by bootstrap. `bootstrap` first gathers the other
 * minima of the full data, skipping any too near the recommended tensor or an earlier one. Worker
 * threads then pull resample indices from a shared atomic counter, and each calls
 * `resampledTensor` into its own slot of `found`. A resample's data come from `resample`, which is
 * seeded by the seed and index alone, so thread order never changes the results. The last step
 * measures each resampled axis against the recommended one and takes percentiles of those angles
 * and of R.
 */
#include "verify/bootstrap.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

namespace verify {

namespace {

// splitmix64: a small generator whose whole state is one word.
struct SplitMix {
  // The generator's only state; it is seeded with the run's seed as given.
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 (multiply-high).
  std::uint32_t below(std::uint32_t n) {
    // Takes the high 64 bits of next() times n, mapping it to 0..n-1 without a modulo; for
    // example, next() = 2^63 and n = 10 give 5.
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
  }
};

}  // namespace

VerificationOptions BootstrapOptions::coarseSearch() {
  VerificationOptions o;
  o.global.orientations = 240;
  o.global.ratios = 5;
  o.global.candidates = 2;
  o.fromSample = {0.1, 1e-4, 800, 4};
  o.fromStart = {0.03, 1e-4, 800, 4};
  return o;
}

std::int32_t trimmedCount(std::int32_t N, std::int32_t keepPercent) {
  // The product is formed in 64 bits so a large N cannot overflow. For example, POURC 80 and N 23
  // give 1840 / 100 = 18, and POURC 50 and N 4 give 2, which is raised to 4.
  const auto IND = static_cast<std::int32_t>(static_cast<std::int64_t>(keepPercent) * N / 100);
  return std::clamp(IND, std::min(N, 5), N);
}

std::vector<SlipDatum> resample(const std::vector<SlipDatum>& selected, std::uint64_t seed, std::int32_t index) {
  SplitMix g{seed};
  // The resample's own stream: the seed's stream advanced by a hash of the index.
  g.state ^= SplitMix{static_cast<std::uint64_t>(index) + 1}.next();
  const auto n = static_cast<std::uint32_t>(selected.size());
  std::vector<std::int32_t> count(selected.size(), 0);
  const bool weighted =
      std::any_of(selected.begin(), selected.end(), [](const SlipDatum& d) { return massOf(d) != 1.0; });
  if (!weighted) {
    for (std::uint32_t j = 0; j < n; ++j) ++count[g.below(n)];
  } else {
    // N draws, each datum with a chance proportional to its weight.
    std::vector<double> upTo(selected.size());
    double total = 0.0;
    // upTo holds cumulative masses, with negative masses counted as 0 so such data are never
    // drawn. If every mass is 0 or less, total stays 0, no draw happens, and the result is empty.
    for (std::size_t j = 0; j < selected.size(); ++j) upTo[j] = total += std::max(massOf(selected[j]), 0.0);
    for (std::uint32_t k = 0; k < n && total > 0.0; ++k) {
      // The top 53 bits give a uniform double in [0, 1), which is scaled to [0, total).
      const double u = static_cast<double>(g.next() >> 11) * 0x1p-53 * total;
      // Finds the first cumulative mass above u. With masses 1, 0, 2, upTo is 1, 1, 3, so u = 1.5
      // picks j = 2.
      auto j = static_cast<std::size_t>(std::upper_bound(upTo.begin(), upTo.end(), u) - upTo.begin());
      // Rounding can put u at total, past every entry; j is then clamped to the last datum and
      // stepped back past any zero-mass data.
      j = std::min(j, selected.size() - 1);
      while (j > 0 && massOf(selected[j]) <= 0.0) --j;  // u at the very end
      ++count[j];
    }
  }
  std::vector<SlipDatum> out;
  for (std::size_t j = 0; j < selected.size(); ++j) {
    if (count[j] == 0) continue;
    out.push_back(selected[j]);
    // The draw count becomes the datum's weight, so the resample's weights sum to the number of
    // draws.
    out.back().weight = count[j];
    // The draws carry the weight: each counts as drawn.
    out.back().fieldWeight = 1.0;
  }
  return out;
}

std::vector<StressState> bootstrapStarts(const std::vector<SlipDatum>& selected, const StressState& recommended,
                                         const BootstrapOptions& o) {
  SlipMisfit f(selected, trimmedCount(static_cast<std::int32_t>(selected.size()), o.keepPercent));
  std::vector<StressState> starts;
  for (const Candidate& c : globalCandidates(f, o.search.global)) {
    const StressState m = refine(f, c.state, o.search.fromSample).state;
    // A refined candidate is kept only if it lies at least `same` from the recommended tensor and
    // from every start already kept.
    const bool seen = tensorDistance(m, recommended) < o.search.same ||
                      std::any_of(starts.begin(), starts.end(),
                                  [&](const StressState& k) { return tensorDistance(k, m) < o.search.same; });
    if (!seen) starts.push_back(m);
  }
  return starts;
}

StressState resampledTensor(const std::vector<SlipDatum>& selected, const StressState& recommended,
                            const std::vector<StressState>& starts, std::int32_t index, const BootstrapOptions& o) {
  const auto N = static_cast<std::int32_t>(selected.size());
  const std::int32_t IND = trimmedCount(N, o.keepPercent);
  // IND comes from the selected count N, so it matches the full data's trimming.
  SlipMisfit f(resample(selected, o.seed, index), IND);
  LocalMinimum best = refine(f, recommended, o.search.fromStart);
  // Another minimum of the full data is refined on the resample when its
  // misfit there, before refinement, lies within 9.49 s^2 of the best so far
  // (the alternatives' limit, s^2 = F / (IND - 4)).
  const double reach = 9.49 * best.misfit / std::max(IND - 4, 1);
  for (const StressState& s : starts) {
    // The negated test also skips a start whose misfit is NaN.
    if (!(f(s) < best.misfit + reach)) continue;
    const LocalMinimum m = refine(f, s, o.search.fromStart);
    if (m.misfit < best.misfit) best = m;
  }
  return best.state;
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  // For example, with 5 values and p = 0.68, h = 2.72, so the result is x[2] + 0.72 (x[3] - x[2]).
  const double h = p * static_cast<double>(sorted.size() - 1);
  const auto i = static_cast<std::size_t>(std::floor(h));
  // With p = 1 or a single value, there is no next order statistic, so the last value is returned.
  if (i + 1 >= sorted.size()) return sorted.back();
  return sorted[i] + (h - static_cast<double>(i)) * (sorted[i + 1] - sorted[i]);
}

BootstrapSummary bootstrap(const std::vector<SlipDatum>& selected, const StressState& recommended,
                           const BootstrapOptions& o) {
  BootstrapSummary b;
  b.resamples = o.resamples;
  b.seed = o.seed;
  b.data = static_cast<std::int32_t>(selected.size());
  // With no resamples or no data, samples stays empty and the cones and intervals keep their
  // defaults.
  if (o.resamples <= 0 || selected.empty()) return b;
  const StressState rec = canonical(recommended);
  // The other minima of the full data, once for every resample.
  std::vector<StressState> starts;
  // Caller-supplied starts are filtered the same way and stored in canonical form.
  for (const StressState& s : o.starts.empty() ? bootstrapStarts(selected, rec, o) : o.starts) {
    const bool seen = tensorDistance(s, rec) < o.search.same ||
                      std::any_of(starts.begin(), starts.end(),
                                  [&](const StressState& k) { return tensorDistance(k, s) < o.search.same; });
    if (!seen) starts.push_back(canonical(s));
  }
  std::vector<StressState> found(static_cast<std::size_t>(o.resamples));
  std::atomic<std::int32_t> next{0};
  std::atomic<std::int64_t> done{0};
  const auto work = [&] {
    // Each index is taken exactly once, and every index writes a different slot of found, so no
    // lock guards it.
    for (std::int32_t i = next++; i < o.resamples; i = next++) {
      found[static_cast<std::size_t>(i)] = resampledTensor(selected, rec, starts, i, o);
      const std::int64_t d = ++done;
      if (o.progress) o.progress(d, o.resamples);
    }
  };
  // hardware_concurrency may report 0, and the clamp then gives one thread; the clamp also never
  // starts more threads than resamples.
  unsigned threads = o.threads != 0 ? o.threads : std::thread::hardware_concurrency();
  threads = std::clamp(threads, 1u, static_cast<unsigned>(o.resamples));
  std::vector<std::thread> pool;
  // A thread the system cannot give leaves its share to the others (the
  // results do not depend on which thread draws a resample).
  try {
    for (unsigned t = 1; t < threads; ++t) pool.push_back(o.startThread ? o.startThread(work) : std::thread(work));
  } catch (const std::system_error&) {
  }
  // The calling thread works as well, so every resample is done even when no extra thread starts.
  work();
  for (std::thread& t : pool) t.join();

  std::vector<double> angles[3], ratios;
  std::int32_t ex12 = 0, ex23 = 0;
  for (const StressState& s : found) {
    ResampledTensor t;
    for (int k = 0; k < 3; ++k) {
      // Each stored axis is flipped where needed so that its third component is not positive.
      const double sign = s.axes[k][2] > 0.0 ? -1.0 : 1.0;
      for (int i = 0; i < 3; ++i) t.axes[k][i] = static_cast<float>(sign * s.axes[k][i]);
      angles[k].push_back(lineAngleDeg(s.axes[k], rec.axes[k]));
    }
    t.R = static_cast<float>(s.R);
    b.samples.push_back(t);
    ratios.push_back(s.R);
    // Counts resamples whose sigma 1 is nearer the recommended sigma 2 than the recommended sigma
    // 1.
    if (lineAngleDeg(s.axes[0], rec.axes[1]) < lineAngleDeg(s.axes[0], rec.axes[0])) ++ex12;
    if (lineAngleDeg(s.axes[2], rec.axes[1]) < lineAngleDeg(s.axes[2], rec.axes[2])) ++ex23;
  }
  for (int k = 0; k < 3; ++k) {
    std::sort(angles[k].begin(), angles[k].end());
    b.cone68Deg[k] = percentile(angles[k], 0.68);
    b.cone95Deg[k] = percentile(angles[k], 0.95);
  }
  std::sort(ratios.begin(), ratios.end());
  b.R68[0] = percentile(ratios, 0.16);
  b.R68[1] = percentile(ratios, 0.84);
  b.R95[0] = percentile(ratios, 0.025);
  b.R95[1] = percentile(ratios, 0.975);
  b.exchanged12 = static_cast<double>(ex12) / o.resamples;
  b.exchanged23 = static_cast<double>(ex23) / o.resamples;
  return b;
}

}  // namespace verify

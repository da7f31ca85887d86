// Regime classification of world stress compilations, from the plunges
// pl1, pl2, pl3 of sigma 1, 2, 3 (sigma 1 the most compressive):
//
//   NF  pl1 >= 52                    and pl3 <= 35
//   NS  40 <= pl1 < 52               and pl3 <= 20
//   SS  pl1 < 40,  pl2 >= 45         and pl3 <= 20
//       or pl1 <= 20, pl2 >= 45      and pl3 < 40
//   TS  pl1 <= 20                    and 40 <= pl3 < 52
//   TF  pl1 <= 35                    and pl3 >= 52
//   U   otherwise (no axis near enough to the vertical)
//
// The classes do not overlap, so the order of the tests does not matter.
#include "analysis/regime.hpp"

#include "shared/run_result.hpp"

namespace analysis {

Regime classifyRegime(double pl1, double pl2, double pl3) {
  if (pl1 >= 52.0 && pl3 <= 35.0) return Regime::NF;
  if (pl1 >= 40.0 && pl1 < 52.0 && pl3 <= 20.0) return Regime::NS;
  if ((pl1 < 40.0 && pl2 >= 45.0 && pl3 <= 20.0) || (pl1 <= 20.0 && pl2 >= 45.0 && pl3 < 40.0))
    return Regime::SS;
  if (pl1 <= 20.0 && pl3 >= 40.0 && pl3 < 52.0) return Regime::TS;
  if (pl1 <= 35.0 && pl3 >= 52.0) return Regime::TF;
  return Regime::U;
}

Regime classifyRegime(const TensorBlock& block) {
  return classifyRegime(static_cast<double>(block.sigma[0].plunge),
                        static_cast<double>(block.sigma[1].plunge),
                        static_cast<double>(block.sigma[2].plunge));
}

std::string_view regimeCode(Regime regime) {
  switch (regime) {
    case Regime::NF: return "NF";
    case Regime::NS: return "NS";
    case Regime::SS: return "SS";
    case Regime::TS: return "TS";
    case Regime::TF: return "TF";
    case Regime::U: break;
  }
  return "U";
}

std::string_view regimeName(Regime regime) {
  switch (regime) {
    case Regime::NF: return "normal";
    case Regime::NS: return "normal\u2013strike-slip";
    case Regime::SS: return "strike-slip";
    case Regime::TS: return "reverse\u2013strike-slip";
    case Regime::TF: return "reverse";
    case Regime::U: break;
  }
  return "unknown";
}

std::string_view regimeAsciiName(Regime regime) {
  switch (regime) {
    case Regime::NF: return "normal";
    case Regime::NS: return "normal-strike-slip";
    case Regime::SS: return "strike-slip";
    case Regime::TS: return "reverse-strike-slip";
    case Regime::TF: return "reverse";
    case Regime::U: break;
  }
  return "unknown";
}

}  // namespace analysis

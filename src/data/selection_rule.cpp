#include "data/selection_rule.hpp"

#include "context/run_context.hpp"

namespace data {

void CONTRO(const RunContext& run, const std::int32_t& N, std::int32_t& FLAG) {
  std::int32_t FOUND = 0;
  for (int I = 1; I <= run.EEET.NLIST; ++I) {
    if (run.EEET.LIST(I) == N) {
      FOUND = 1;
      break;
    }
  }
  // The sum is formed in 64 bits so that the largest ISEL cannot overflow.
  FLAG = static_cast<std::int32_t>((static_cast<std::int64_t>(run.EEETC.ISEL) + FOUND) % 2);
}

}  // namespace data

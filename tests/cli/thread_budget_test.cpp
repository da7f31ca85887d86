// One thread budget per process: the sites of a batch side by side, and the
// bootstrap of each in the cores they leave.
#include <gtest/gtest.h>

#include "cli/batch.hpp"

using namespace cli;

TEST(ThreadBudget, NeverMoreThreadsThanCoresOrJobs) {
  struct Case {
    unsigned cores, jobs;
    std::size_t sites;
    unsigned expectSites, expectPerSite;
  } cases[] = {
      {8, 0, 20, 8, 1},   // one site per core, bootstrap alone
      {8, 2, 20, 2, 4},   // two sites, four bootstrap threads each
      {8, 3, 20, 3, 2},   // the cores left over stay idle rather than overbook
      {8, 16, 20, 16, 1}, // more jobs than cores: as asked, one thread each
      {8, 0, 1, 1, 8},    // one site: the whole machine for its bootstrap
      {2, 4, 3, 3, 1},    // no more sites at once than sites
      {0, 0, 5, 1, 1},    // cores unknown: one
  };
  for (const Case& c : cases) {
    const ThreadBudget b = threadBudget(c.cores, c.jobs, c.sites);
    EXPECT_EQ(b.sites, c.expectSites) << c.cores << " cores, --jobs " << c.jobs << ", " << c.sites << " sites";
    EXPECT_EQ(b.bootstrapPerSite, c.expectPerSite) << c.cores << " cores, --jobs " << c.jobs;
    const unsigned bound = std::max(std::max(c.cores, 1u), c.jobs);
    EXPECT_LE(b.sites * b.bootstrapPerSite, bound);
  }
}

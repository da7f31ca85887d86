// One batch at a time in an output folder.
#include "cli/folder_lock.hpp"

#include <gtest/gtest.h>

#include "scratch_dir.hpp"

using namespace cli;

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  const testrun::ScratchDir scratch{"quenor-lock"};
  const std::string dir = scratch.dir().string();
  std::string error;
  {
    // The second lock is taken while the first is still in scope. It must be refused, with a
    // message that names the folder.
    const cli::FolderLock first(dir, error);
    ASSERT_TRUE(first.held()) << error;
    const cli::FolderLock second(dir, error);
    EXPECT_FALSE(second.held());
    EXPECT_NE(error.find("another batch is writing into " + dir), std::string::npos) << error;
  }
  // Both locks were destroyed at the end of the block, so the folder is free again; error is
  // cleared so that only new text is checked.
  error.clear();
  const cli::FolderLock after(dir, error);
  EXPECT_TRUE(after.held()) << error;
  const cli::FolderLock nowhere(dir + "/missing", error);
  EXPECT_FALSE(nowhere.held());
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

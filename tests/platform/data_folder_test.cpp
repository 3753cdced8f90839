/*
 * Checks that the default data folder is created three levels under XDG_DATA_HOME and exists on
 * disk, and that joinPath puts exactly one slash between its parts.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace candora {
namespace {

TEST(DataFolder, CreatesTheThreeLevelsUnderXdgDataHome) {
  const std::string base = std::getenv("XDG_DATA_HOME");
  const std::string folder = defaultDataFolder();
  EXPECT_EQ(folder, base + "/velvasoft/candora/RC14");
  EXPECT_TRUE(fileExists(folder));
  EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(joinPath("/a", "b"), "/a/b");
}

}  // namespace
}  // namespace candora

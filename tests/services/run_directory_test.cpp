// The run directory, taken from this test program's own path.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_directory.h"
#include "zt/services/module_path.h"
#include "zt/services/run_directory.h"

namespace {

TEST(RunDirectory, IsTheProgramsDirectoryAndBecomesTheCurrentOne) {
  zttest::TempDirectory elsewhere;
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.Path().c_str()));
  zt::FixRunDirectory();
  const std::string expected = zt::ProgramDirectory();
  EXPECT_EQ(zt::RunDirectory(), expected);
  EXPECT_EQ(zt::ExecutableName(), "services_tests.exe");
  char now[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, now);
  EXPECT_EQ(std::string(now), expected);
}

}  // namespace

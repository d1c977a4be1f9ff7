// The program's own path and directory, taken from a copy of a probe under a
// folder and a name whose last byte is 0x5C (淺 is 9C 5C).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "zt/services/module_path.h"
#include "zt/services/process.h"
#include "zt/testhost/plugin_library.h"
#include "zt/text/path_split.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ModulePath, SplitsAGbkProgramPathCharacterWise) {
  zttest::TempDirectory dir;
  const std::string folder = dir.File("淺");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string program = folder + "\\淺.exe";
  ASSERT_TRUE(CopyFileA(zt::testkit::BesideProgram("program_path_probe.exe").c_str(),
                        program.c_str(), TRUE));
  const std::string report = dir.File("report.txt");
  ASSERT_TRUE(zt::RunProgram("\"" + program + "\" \"" + report + "\"", true));
  const std::vector<std::string> expected = {folder, folder, "淺.exe", folder};
  EXPECT_EQ(Lines(report), expected);
}

TEST(ModulePath, NamesALoadedLibrary) {
  const std::string path = zt::ModulePath(GetModuleHandleA("kernel32.dll"));
  EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, zt::text::FileName(path).c_str(), -1,
                           "kernel32.dll", -1),
            CSTR_EQUAL)
      << path;
}

}  // namespace

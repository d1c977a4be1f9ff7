// Folder, file name and stem of a path, split character-wise.
#include <gtest/gtest.h>

#include <string>

#include "zt/text/path_split.h"

namespace {

// 淺 is 9C 5C: its 0x5C is a trail byte, no separator.
const std::string kQian = "\x9C\x5C";

struct PathCase {
  std::string path, folder, name, stem;
};

const PathCase kPaths[] = {
    {"C:\\a\\" + kQian + ".dll", "C:\\a", kQian + ".dll", kQian},
    {kQian + ".dll", "", kQian + ".dll", kQian},
    {"C:\\" + kQian + "\\" + kQian + ".exe", "C:\\" + kQian, kQian + ".exe", kQian},
    {"C:\\" + kQian, "C:", kQian, kQian},
    {"a/b\\c.txt", "a/b", "c.txt", "c"},
    {"a\\b/c", "a\\b", "c", "c"},
    {"dir\\", "dir", "", ""},
    {"C:\\x.y\\archive.tar.gz", "C:\\x.y", "archive.tar.gz", "archive.tar"},
    {"C:\\x.y\\plain", "C:\\x.y", "plain", "plain"},
    {"\\top", "", "top", "top"},
    {"name", "", "name", "name"},
    {"", "", "", ""},
};

TEST(PathSplit, FolderNameAndStemCharacterWise) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(zt::text::Folder(c.path), c.folder);
    EXPECT_EQ(zt::text::FileName(c.path), c.name);
    EXPECT_EQ(zt::text::Stem(c.path), c.stem);
  }
}

}  // namespace

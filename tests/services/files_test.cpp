// File services on real files in a fresh directory.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_directory.h"
#include "zt/services/files.h"

namespace {

using zt::Bytes;

// Runs the whole-file, existence, removal and directory functions against the real file system.
// Each test owns a TempDirectory whose destructor deletes the tree, so handles a test opens have
// to be closed before it ends. Files are mostly prepared and inspected through the zttest helpers,
// so an error in the tested functions cannot hide itself; this first test pairs the tested write
// with the tested read.
TEST(Files, WriteJoinsThePartsWithZeroBytesInsideAndReadGivesThemBack) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("data.bin");
  const Bytes a{0, 1, 0, 0xFF}, none, b{0, 0, 'x', 0};
  ASSERT_TRUE(zt::WriteWholeFile(file, {a, none, b}));
  EXPECT_EQ(zt::ReadWholeFile(file), (Bytes{0, 1, 0, 0xFF, 0, 0, 'x', 0}));

  ASSERT_TRUE(zt::WriteWholeFile(file, {Bytes{'s'}}));  // truncates
  EXPECT_EQ(zt::ReadWholeFile(file), Bytes{'s'});
  ASSERT_TRUE(zt::WriteWholeFile(file, {}));
  EXPECT_TRUE(zt::ReadWholeFile(file).empty());
  EXPECT_TRUE(zttest::PathExists(file));
}

TEST(Files, WriteOpensExclusivelySoAFileInUseIsLeftAsItIs) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("busy.bin");
  ASSERT_TRUE(zttest::PutFile(file, "old"));
  // This handle shares both reading and writing, so it would not itself stop a writer. The write
  // is refused because the writer does not share reading with a handle that already reads.
  HANDLE reader = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(zt::WriteWholeFile(file, {Bytes{'n', 'e', 'w'}}));
  // The handle does not share deletion, so left open it would keep the directory from being
  // removed.
  CloseHandle(reader);
  EXPECT_EQ(zttest::GetFile(file), "old");
}

TEST(Files, EmptyOrUnreadablePathsGiveNothing) {
  zttest::TempDirectory dir;
  EXPECT_FALSE(zt::WriteWholeFile("", {Bytes{1}}));
  EXPECT_TRUE(zt::ReadWholeFile("").empty());
  EXPECT_TRUE(zt::ReadWholeFile(dir.File("none.bin")).empty());
  // The directory "no" does not exist, and the write does not create missing parents.
  EXPECT_FALSE(zt::WriteWholeFile(dir.File("no\\such.bin"), {Bytes{1}}));
}

TEST(Files, ExistsFindsFilesDirectoriesAndWildcardsButNotTrailingBackslashes) {
  zttest::TempDirectory dir;
  ASSERT_TRUE(zttest::PutFile(dir.File("a.ini"), ""));
  ASSERT_TRUE(CreateDirectoryA(dir.File("sub").c_str(), nullptr));
  struct Case {
    std::string path;
    bool exists;
  };
  // The directory "sub" is found by its name but not as "sub\". The pattern "?.ini" matches
  // because "a" is exactly one character.
  const Case cases[] = {
      {dir.File("a.ini"), true},  {dir.File("sub"), true},
      {dir.File("sub\\"), false}, {dir.File("*.ini"), true},
      {dir.File("?.ini"), true},  {dir.File("*.txt"), false},
      {dir.File("b.ini"), false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zt::FileExists(c.path), c.exists) << c.path;
}

TEST(Files, RemoveAndMakeDirectoryReportSuccess) {
  zttest::TempDirectory dir;
  const std::string file = dir.File("gone.txt");
  ASSERT_TRUE(zttest::PutFile(file, "x"));
  EXPECT_TRUE(zt::RemoveFile(file));
  EXPECT_FALSE(zttest::PathExists(file));
  EXPECT_FALSE(zt::RemoveFile(file));

  EXPECT_TRUE(zt::MakeDirectory(dir.File("one")));
  EXPECT_TRUE(zttest::PathExists(dir.File("one")));
  EXPECT_FALSE(zt::MakeDirectory(dir.File("one")));
  // Only the last level is ever created, so the missing parent "two" makes the call fail and must
  // still be missing afterwards.
  EXPECT_FALSE(zt::MakeDirectory(dir.File("two\\levels")));
  EXPECT_FALSE(zttest::PathExists(dir.File("two")));
}

}  // namespace

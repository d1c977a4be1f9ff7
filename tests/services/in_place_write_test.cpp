// The in-place write on a small disk that runs full: the file holds its old
// content or the new one, never a part, and the result says which.
#include <gtest/gtest.h>

#include <string>

#include "support/held_file.h"
#include "support/small_disk.h"
#include "support/temp_directory.h"
#include "zt/services/files.h"

namespace {

TEST(InPlaceWrite, OnAFullDiskTheFileKeepsItsOldContentOrTakesTheNew) {
  const std::optional<std::string> disk = zttest::SmallDisk();
  if (!disk) GTEST_SKIP() << "no small disk mounted (ZT_SMALL_DISK): the mount was refused";
  const std::string path = *disk + "\\tail.ini";
  const std::string old = "[s]\r\nk=old\r\n";
  ASSERT_TRUE(zttest::PutFile(path, old));
  // A reader that lets others write but keeps the file from being replaced.
  zttest::HeldFile reader(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(reader.Held());
  const std::string longer = "[s]\r\nk=" + std::string(20000, 'n') + "\r\n";
  const zt::Bytes content(longer.begin(), longer.end());
  {
    zttest::Filler filler(*disk);
    // No room to grow: refused before any byte changed.
    EXPECT_EQ(zt::OverwriteInPlace(path, content), zt::InPlaceWrite::Old);
    EXPECT_EQ(zttest::GetFile(path), old);
    // Room for the growth's last page and one more: the writes run out
    // after the first bytes changed, and the old ones go back.
    filler.LeaveFree(2 * 4096);
    EXPECT_EQ(zt::OverwriteInPlace(path, content), zt::InPlaceWrite::Old);
    EXPECT_EQ(zttest::GetFile(path), old);
    filler.LeaveFree(8 * 4096);
    EXPECT_EQ(zt::OverwriteInPlace(path, content), zt::InPlaceWrite::New);
    EXPECT_EQ(zttest::GetFile(path), longer);
  }
  // Shorter: cut to its length.
  EXPECT_EQ(zt::OverwriteInPlace(path, zt::Bytes(old.begin(), old.end())), zt::InPlaceWrite::New);
  EXPECT_EQ(zttest::GetFile(path), old);
  reader.Release();
  ASSERT_TRUE(DeleteFileA(path.c_str()));
}

TEST(InPlaceWrite, AFileNobodyLetsWriteIsLeftAlone) {
  zttest::TempDirectory dir;
  const std::string path = dir.File("held.ini");
  ASSERT_TRUE(zttest::PutFile(path, "old"));
  zttest::HeldFile reader(path, FILE_SHARE_READ);
  ASSERT_TRUE(reader.Held());
  EXPECT_EQ(zt::OverwriteInPlace(path, zt::Bytes{'n', 'e', 'w'}), zt::InPlaceWrite::Busy);
  EXPECT_EQ(zttest::GetFile(path), "old");
}

}  // namespace

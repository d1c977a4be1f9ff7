// The checked save on a small disk that runs full: a draft the disk does not
// take is told as not written, never as too long, and the file holds its old
// content or the new one.
#include <gtest/gtest.h>

#include <string>

#include "support/held_file.h"
#include "support/small_disk.h"
#include "support/temp_directory.h"
#include "tail/tail_slots.h"
#include "tail/tail_store.h"

namespace {

const std::string kOld = "[配置]\r\n内容=旧\r\n";
const std::string kLong(6000, 'w');

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_ = zttest::SmallDisk();
    if (!disk_) GTEST_SKIP() << "no small disk mounted (ZT_SMALL_DISK): the mount was refused";
    dir_ = *disk_ + "\\data";
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
    zt::DataDirectory = dir_ + "/";
  }
  void TearDown() override {
    zt::DataDirectory.reset();
    if (disk_) zttest::RemoveTree(dir_);
  }
  std::string TailFile() const { return dir_ + "\\尾巴内容.ini"; }
  // A file put there by the test, read as the window reads it at opening.
  void PutOld() {
    ASSERT_TRUE(zttest::PutFile(TailFile(), kOld));
    ASSERT_TRUE(zt::LoadWholeTail(seen_));
  }

  std::optional<std::string> disk_;
  std::string dir_;
  zt::SeenTail seen_;
};

TEST_F(FullDisk, ADraftTheDiskDoesNotTakeIsToldAsNotWritten) {
  zttest::Filler filler(*disk_);
  EXPECT_EQ(zt::SaveTailIntact("尾", seen_), zt::TailSave::NotWritten) << "no file yet";
  EXPECT_FALSE(zttest::PathExists(TailFile()));
  EXPECT_FALSE(zttest::PathExists(TailFile() + ".saving"));

  filler.LeaveFree(2 * 4096);
  ASSERT_NO_FATAL_FAILURE(PutOld());
  // The copy fits in the one page left, the longer tail does not.
  EXPECT_EQ(zt::SaveTailIntact(kLong, seen_), zt::TailSave::NotWritten);
  EXPECT_EQ(zttest::GetFile(TailFile()), kOld);
  EXPECT_FALSE(zttest::PathExists(TailFile() + ".saving"));
  EXPECT_EQ(zt::LoadTail(), "旧");
}

// The reader keeps the file from being replaced, so the save writes it in
// place once the draft read back intact.
TEST_F(FullDisk, TheInPlaceSaveBesideAReaderLeavesTheOldContentOrTheNew) {
  ASSERT_NO_FATAL_FAILURE(PutOld());
  zttest::HeldFile reader(TailFile(), FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(reader.Held());
  zttest::Filler filler(*disk_);
  EXPECT_EQ(zt::SaveTailIntact(kLong, seen_), zt::TailSave::NotWritten);
  EXPECT_EQ(zttest::GetFile(TailFile()), kOld);

  // Room for the draft: once it read back, its room is the file's.
  filler.LeaveFree(6 * 4096);
  EXPECT_EQ(zt::SaveTailIntact(kLong + " ", seen_), zt::TailSave::Kept);
  EXPECT_EQ(zttest::GetFile(TailFile()), "[配置]\r\n内容=\"" + kLong + " \"\r\n");
  EXPECT_EQ(zt::LoadTail(), kLong + " ");
  EXPECT_FALSE(zttest::PathExists(TailFile() + ".saving"));
}

}  // namespace

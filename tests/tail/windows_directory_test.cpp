// Before the first _AppStart there is no data directory: the tail file is
// the bare name, which the profile functions take from the Windows
// directory. These tests share that one file (ctest resource lock).
#include <gtest/gtest.h>

#include <string>

#include "support/drive_root_file.h"
#include "support/temp_directory.h"
#include "tail/tail_slots.h"
#include "tail/tail_store.h"
#include "zt/testhost/enabled_plugin.h"
#include "zt/testhost/plugin_library.h"

namespace {

class WindowsDirectoryTail : public ::testing::Test {
 protected:
  void SetUp() override {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    file_ = std::string(windows) + "\\尾巴内容.ini";
    DeleteFileA(file_.c_str());
    zt::DataDirectory.reset();
  }
  void TearDown() override { DeleteFileA(file_.c_str()); }
  std::string file_;
};

TEST_F(WindowsDirectoryTail, TheHookReadsItBeforeAppStart) {
  ASSERT_TRUE(zttest::PutFile(file_, "[配置]\r\n内容=窗口\\n目录\r\n"));
  zt::testkit::PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded());
  zt::PluginMessage m;
  m.body = "你好";
  const char* r = plugin.OnPluginMessage(&m);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r), "你好\r\n窗口\r\n目录");
  ASSERT_NE(plugin.Initialize(nullptr, nullptr), nullptr);
  r = plugin.OnPluginMessage(&m);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r), "你好\r\n窗口\r\n目录");
}

TEST_F(WindowsDirectoryTail, TheStoreSavesAndLoadsIt) {
  zt::SaveTail("甲\r\n乙");
  EXPECT_EQ(zttest::GetFile(file_), "[配置]\r\n内容=甲\\n乙\r\n");
  EXPECT_EQ(zt::LoadTail(), "甲\r\n乙");
}

// The window's checked save replaces the file through the file system, which
// knows nothing of the profile service's Windows directory.
TEST_F(WindowsDirectoryTail, TheCheckedSaveWritesItThere) {
  zt::SeenTail seen;
  EXPECT_EQ(zt::SaveTailIntact("丙", seen), zt::TailSave::Kept);
  EXPECT_EQ(zttest::GetFile(file_), "[配置]\r\n内容=丙\r\n");
  EXPECT_EQ(zt::SaveTailIntact("丁", seen), zt::TailSave::Kept);
  EXPECT_EQ(zt::LoadTail(), "丁");
  EXPECT_EQ(GetFileAttributesA((file_ + ".saving").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Once _AppStart got no data directory from the host there is no tail file:
// neither the bare name nor the root of the current drive, where the
// directory's "/" alone would put it, is read or written.
TEST_F(WindowsDirectoryTail, NoDirectoryFromTheHostMeansNoTailFileAtAll) {
  const std::string inWindows = "[配置]\r\n内容=窗口目录\r\n";
  const std::string atRoot = "[配置]\r\n内容=根目录\r\n";
  ASSERT_TRUE(zttest::PutFile(file_, inWindows));
  zt::testkit::EnabledPlugin plugin("", "插件密钥");
  ASSERT_TRUE(plugin.Registered());
  // After the load, which sets the current directory of its own.
  zttest::DriveRootFile root("尾巴内容.ini", atRoot);
  ASSERT_TRUE(root.Written());
  EXPECT_EQ(plugin.Send("你好"), "你好") << "the message goes out unchanged";

  zt::DataDirectory = std::string();
  EXPECT_FALSE(zt::HasTailPlace());
  EXPECT_EQ(zt::LoadTail(), "");
  zt::SeenTail seen;
  EXPECT_FALSE(zt::LoadWholeTail(seen));
  EXPECT_EQ(zt::SaveTailIntact("新", seen), zt::TailSave::NoPlace);
  zt::SaveTail("新");
  zt::CreateTailKeyIfMissing(seen);
  EXPECT_EQ(root.Bytes(), atRoot);
  EXPECT_EQ(zttest::GetFile(file_), inWindows);
}

}  // namespace

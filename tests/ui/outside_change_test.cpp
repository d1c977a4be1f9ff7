// A tail file that another program writes, or that appears, while the
// window is open: a keystroke on the old view never replaces it. The window
// says so once and shows what the file holds now, which is edited from then
// on.
#include "support/dialogs.h"
#include "window_fixture.h"

namespace uitest {
namespace {

using OutsideChangeTest = WindowTest;

const std::wstring kChanged = L"窗口之外被修改";
const std::wstring kNotKept = L"没有保存";

bool Names(const std::wstring& notice, const std::wstring& part) {
  return notice.find(part) != std::wstring::npos;
}

TEST_F(OutsideChangeTest, AnEditFromOutsideIsNeitherOverwrittenNorHidden) {
  data_.WriteStoredValue("谢谢");
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  MoveCaretToEnd(box_);
  Type(box_, L"再");
  ASSERT_EQ(data_.StoredValue(), "谢谢再");

  data_.WriteStoredValue("编辑器\\n写的");
  const std::string edited = data_.FileBytes();
  Type(box_, L"见");
  EXPECT_EQ(data_.FileBytes(), edited) << "the keystroke replaced what the editor wrote";
  EXPECT_EQ(WindowText(box_), "编辑器\r\n写的") << "the box shows the file as it is now";
  EXPECT_EQ(SettledNotices(closer), 1);
  const std::vector<std::wstring> texts = closer.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(Names(texts[0], kChanged) && Names(texts[0], kNotKept)) << texts[0];

  Type(box_, L"!");
  EXPECT_EQ(data_.StoredValue(), "编辑器\\n写的!") << "the box now edits what is stored";
  EXPECT_EQ(Send("m"), "m\r\n编辑器\r\n写的!");
  EXPECT_EQ(SettledNotices(closer), 1);
}

// The box of a missing directory is empty and takes input; a directory that
// comes back with its tail file keeps that tail.
TEST_F(OutsideChangeTest, ATailFileThatAppearsIsNotReplacedByTheNextKeystroke) {
  std::string stored;
  for (int i = 1; stored.size() < 22000; ++i) stored += "第" + std::to_string(i) + "行落款\\n";
  stored += "完";
  ASSERT_TRUE(RemoveDirectoryA(data_.Path().c_str()));
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  Type(box_, L"D");
  EXPECT_EQ(SettledNotices(closer), 1) << "the directory is missing";

  ASSERT_TRUE(CreateDirectoryA(data_.Path().c_str(), nullptr));
  data_.WriteStoredValue(stored);
  const std::string appeared = data_.FileBytes();
  Type(box_, L"E");
  EXPECT_TRUE(data_.FileBytes() == appeared)
      << "the file holds " << data_.FileBytes().size() << " bytes of " << appeared.size();
  EXPECT_EQ(WindowText(box_).size(), stored.size()) << "the box shows the tail that appeared";
  // Then that the file changed, and that a message carries only a part of it.
  EXPECT_EQ(SettledNotices(closer), 3);
  EXPECT_TRUE(Names(NoticeNaming(closer.Texts(), kChanged), kNotKept));

  MoveCaretToEnd(box_);
  Type(box_, L"!");
  EXPECT_TRUE(data_.StoredValue() == stored + "!");
}

// The try at closing for a change a held file did not take follows the
// same rule: the file changed meanwhile stays as it is, and the user is
// told before the window goes.
TEST_F(OutsideChangeTest, TheTryAtClosingLeavesAFileChangedMeanwhile) {
  data_.WriteStoredValue("谢谢");
  std::optional<HeldFile> held(std::in_place, data_.ProfilePath());
  ASSERT_TRUE(held->Held());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  MoveCaretToEnd(box_);
  Type(box_, L"再见");
  EXPECT_EQ(SettledNotices(closer), 1);
  held.reset();
  data_.WriteStoredValue("别处");
  const std::string changed = data_.FileBytes();

  PostMessageA(window_, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    return (box = zttest::FindVisibleDialogOfThread(panel_->ThreadId())) != nullptr;
  })) << "the user is asked before the window goes";
  EXPECT_NE(MessageBoxText(box).find("窗口之外被修改"), std::string::npos) << MessageBoxText(box);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(panel_->WaitForReturn());
  EXPECT_EQ(data_.FileBytes(), changed);
}

}  // namespace
}  // namespace uitest

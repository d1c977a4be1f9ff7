// Stored tails the window must survive: over-long, full of 0x5C trail bytes,
// or in a file that cannot be written. The window opens, shows what can be
// read, and loses nothing the user typed without need.
#include <algorithm>

#include "window_fixture.h"

namespace uitest {
namespace {

using BadInputTest = WindowTest;

// 禱, 俓 and 乗 end in the byte 0x5C, the backslash.
const std::string kTrailBackslash = "禱俓乗";

// The one notice the window showed, which has to say what went wrong.
std::wstring OnlyNotice(const NoticeCloser& closer) {
  const std::vector<std::wstring> texts = closer.Texts();
  return texts.size() == 1 ? texts[0] : std::to_wstring(texts.size()) + L" notices";
}

struct StoredAndShown {
  const char* name;
  std::string stored;
  std::string shown;
};

TEST_F(BadInputTest, OverlongTailIsShownWholeAndOpeningKeepsIt) {
  // Longer than the 10239 bytes a profile read returns. No blank at the end:
  // the profile read drops blanks around a value.
  StoredAndShown mixed{"mixed lines", "", ""};
  while (mixed.stored.size() < 12000) {
    mixed.stored += "落款" + kTrailBackslash + "n\\nline.";
    mixed.shown += "落款" + kTrailBackslash + "n\r\nline.";
  }
  // A cut at 10239 bytes would fall inside its last character.
  const std::string straddling = std::string(10238, 'a') + kTrailBackslash;
  const StoredAndShown cases[] = {mixed, {"straddling the limit", straddling, straddling}};

  for (const StoredAndShown& c : cases) {
    SCOPED_TRACE(c.name);
    data_.WriteStoredValue(c.stored);
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    const std::string text = WindowText(box_);
    EXPECT_TRUE(text == c.shown) << "the box shows " << text.size() << " of " << c.shown.size()
                                 << " bytes";
    EXPECT_TRUE(data_.StoredValue() == c.stored) << "opening must not cut the stored tail";

    MoveCaretToEnd(box_);
    Type(box_, L"!");
    EXPECT_TRUE(data_.StoredValue() == c.stored + "!");
  }
}

// What the box shows for a stored value of the tests' tails, which hold no
// character whose second byte is a backslash.
std::string WindowTextOfStored(const std::string& stored) {
  std::string shown;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored.compare(i, 2, "\\n") == 0) {
      shown += "\r\n";
      ++i;
    } else {
      shown += stored[i];
    }
  }
  return shown;
}

// The last number a notice names.
std::size_t LastNumberIn(const std::wstring& notice) {
  const std::size_t end = notice.find_last_of(L"0123456789");
  if (end == std::wstring::npos) return 0;
  const std::size_t start = notice.find_last_not_of(L"0123456789", end) + 1;
  return std::stoul(notice.substr(start, end + 1 - start));
}

// Under Wine a profile write of 32,767 characters or more reports success
// and garbles or drops the value. Opening must not write it back, and a
// change the service cannot keep leaves the file as it was. The notice
// names the tail's length and what the service keeps, as measured: a tail
// cut there is kept, a little more is not.
TEST_F(BadInputTest, ATailTooLongForTheProfileServiceIsNeverDestroyed) {
  std::string stored;
  while (stored.size() < 80000) stored += "落款助手\\nw" + std::to_string(stored.size());
  data_.WriteStoredValue(stored);
  const std::string before = data_.FileBytes();

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  EXPECT_EQ(data_.FileBytes(), before) << "opening wrote the stored tail";
  // Each stored backslash n shows as CR LF, two bytes for two.
  EXPECT_EQ(WindowText(box_).size(), stored.size()) << "the box shows the whole tail";
  MoveCaretToEnd(box_);
  Type(box_, L"!?");
  EXPECT_TRUE(data_.FileBytes() == before) << "a change the profile service cannot keep";
  EXPECT_EQ(SettledNotices(closer), 2) << "the tail's length at opening, then the failed save";
  const std::vector<std::wstring> texts = closer.Texts();
  const std::wstring tooLong = NoticeNaming(texts, L"太长");
  EXPECT_FALSE(NoticeNaming(texts, L"每条消息只能带上它的前 10239 字节").empty());
  EXPECT_NE(tooLong.find(std::to_wstring(stored.size() + 1)), std::wstring::npos)
      << "the length of the tail typed: " << tooLong;
  const std::string sent = Send("m");
  EXPECT_EQ(sent.substr(0, 13), "m\r\n落款助手\r\n") << "the next message still has the tail";
  EXPECT_LE(sent.size(), 3 + 10239u) << "the hook reads at most 10,239 bytes";

  const std::size_t kept = LastNumberIn(tooLong);
  ASSERT_GT(kept, 10239u) << tooLong;
  ASSERT_LT(kept, stored.size()) << tooLong;
  auto replaceAll = [&](const std::string& value) {
    SendMessageA(box_, EM_SETSEL, 0, -1);
    const std::string shown = WindowTextOfStored(value);
    SendMessageA(box_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(shown.c_str()));
  };
  replaceAll(stored.substr(0, kept));
  EXPECT_TRUE(data_.StoredValue() == stored.substr(0, kept)) << "the measured length is kept";
  replaceAll(stored.substr(0, stored.find("\\nw", kept + 200)));
  EXPECT_TRUE(data_.StoredValue() == stored.substr(0, kept)) << "a longer tail is not";
  EXPECT_EQ(SettledNotices(closer), 3);
}

TEST_F(BadInputTest, TrailByteBackslashesAreNeitherEscapesNorLineBreaks) {
  const std::string stored = kTrailBackslash + "n" + kTrailBackslash + "\\n" + kTrailBackslash;
  data_.WriteStoredValue(stored);

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(WindowText(box_), kTrailBackslash + "n" + kTrailBackslash + "\r\n" + kTrailBackslash);
  EXPECT_EQ(SendMessageA(box_, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(data_.StoredValue(), stored);

  MoveCaretToEnd(box_);
  Type(box_, L"n");
  EXPECT_EQ(data_.StoredValue(), stored + "n");
}

TEST_F(BadInputTest, UnwritableFileStillShowsTheTailAndKeepsWhatIsTyped) {
  data_.WriteStoredValue("谢谢");
  const std::string before = data_.FileBytes();
  HeldFile held(data_.ProfilePath());
  ASSERT_TRUE(held.Held());

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  EXPECT_EQ(WindowText(box_), "谢谢");
  MoveCaretToEnd(box_);
  Type(box_, L"再");
  EXPECT_EQ(WindowText(box_), "谢谢再") << "the box keeps what the store could not take";
  EXPECT_EQ(data_.FileBytes(), before);
  EXPECT_EQ(SettledNotices(closer), 1) << "the user is told the change was not saved";
  EXPECT_NE(OnlyNotice(closer).find(L"其他程序"), std::wstring::npos) << OnlyNotice(closer);

  held.Release();
  Type(box_, L"见");
  EXPECT_EQ(data_.StoredValue(), "谢谢再见") << "the next change saves the whole text";
}

// However the window closes, the text the held file did not take is saved
// then, once the file is free.
TEST_F(BadInputTest, AChangeTheHeldFileDidNotTakeIsSavedAsTheWindowCloses) {
  data_.WriteStoredValue("谢谢");
  HeldFile held(data_.ProfilePath());
  ASSERT_TRUE(held.Held());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  MoveCaretToEnd(box_);
  Type(box_, L"再见");
  EXPECT_EQ(SettledNotices(closer), 1);
  EXPECT_EQ(data_.StoredValue(), "谢谢");

  held.Release();
  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(panel_->WaitForReturn());
  EXPECT_EQ(data_.StoredValue(), "谢谢再见");
  EXPECT_EQ(Send("m"), "m\r\n谢谢再见");
}

// A box that shows nothing because the file could not be read must not let
// a keystroke replace the tail it did not show.
TEST_F(BadInputTest, AFileNoOneMayReadAtOpeningIsNotOverwrittenByWhatIsTypedNext) {
  data_.WriteStoredValue("谢谢\\n再见");
  const std::string before = data_.FileBytes();
  HeldFile held(data_.ProfilePath(), 0);
  ASSERT_TRUE(held.Held());

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  held.Release();
  Type(box_, L"再");
  EXPECT_EQ(data_.FileBytes(), before) << "the unread tail was replaced";
  EXPECT_EQ(SettledNotices(closer), 1);
  EXPECT_NE(OnlyNotice(closer).find(L"其他程序"), std::wstring::npos) << OnlyNotice(closer);
  EXPECT_EQ(Send("m"), "m\r\n谢谢\r\n再见");

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(WindowText(box_), "谢谢\r\n再见") << "opened again once the file is free";
  MoveCaretToEnd(box_);
  Type(box_, L"!");
  EXPECT_EQ(data_.StoredValue(), "谢谢\\n再见!");
}

TEST_F(BadInputTest, MissingDataDirectoryGivesAnEmptyBoxThatStillTakesInput) {
  RemoveDirectoryA(data_.Path().c_str());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  EXPECT_EQ(WindowText(box_), "");
  Type(box_, L"尾巴");
  EXPECT_EQ(WindowText(box_), "尾巴");
  EXPECT_EQ(SettledNotices(closer), 1) << "told once, not at every keystroke";
  EXPECT_NE(OnlyNotice(closer).find(Wide(data_.Path())), std::wstring::npos) << OnlyNotice(closer);
  EXPECT_NE(OnlyNotice(closer).find(L"目录不存在"), std::wstring::npos) << OnlyNotice(closer);
  EXPECT_EQ(GetFileAttributesA(data_.Path().c_str()), INVALID_FILE_ATTRIBUTES)
      << "a save creates no directory";
}

// A host that gives no data directory: nowhere to read the tail from or
// save it to (the tail store's tests show that neither the bare name nor
// the drive's root is touched).
TEST_F(BadInputTest, NoDataDirectoryFromTheHostGivesAReadOnlyBoxThatSaysWhy) {
  data_.WriteStoredValue("谢谢");
  enabled_.SetDataDirectory("");
  ASSERT_EQ(plugin_.AppStart(), 0);
  EXPECT_EQ(Send("m"), "m") << "the message goes out unchanged";

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  EXPECT_EQ(WindowText(box_), "");
  EXPECT_TRUE(GetWindowLongA(box_, GWL_STYLE) & ES_READONLY);
  Type(box_, L"尾");
  EXPECT_EQ(WindowText(box_), "");
  EXPECT_EQ(SettledNotices(closer), 1);
  EXPECT_NE(OnlyNotice(closer).find(L"没有给本插件数据目录"), std::wstring::npos)
      << OnlyNotice(closer);
  EXPECT_NE(OnlyNotice(closer).find(L"停用再启用"), std::wstring::npos) << "what to do";

  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(panel_->WaitForReturn()) << "nothing unsaved to ask about";
  EXPECT_EQ(data_.StoredValue(), "谢谢");
}

// A paste longer than a message carries is saved whole, and the user is
// told once how much of it a message carries.
TEST_F(BadInputTest, ATailLongerThanAMessageCarriesIsSavedAndTheLimitIsTold) {
  std::wstring lines;
  for (int i = 1; i <= 600; ++i) {
    lines += L"第" + std::to_wstring(i) + L"行：落款助手的尾巴内容，一行一行地写下去。\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  SendMessageW(box_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(lines.c_str()));
  const std::optional<std::string> stored = data_.StoredValue();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(WindowTextOfStored(*stored) == WindowText(box_)) << "saved whole";
  ASSERT_GT(stored->size(), 10239u);
  Type(box_, L"末");
  EXPECT_EQ(SettledNotices(closer), 1) << "told once";
  const std::wstring notice = OnlyNotice(closer);
  EXPECT_NE(notice.find(std::to_wstring(stored->size())), std::wstring::npos) << notice;
  EXPECT_NE(notice.find(L"10239"), std::wstring::npos) << notice;
  // The line the cut falls in, counted as a message shows it.
  // A character the cut would split is left out whole.
  const std::string sent = Send("m");
  EXPECT_GE(sent.size(), 3 + 10238u);
  EXPECT_LE(sent.size(), 3 + 10239u);
  const auto lastLine = std::count(sent.begin(), sent.end(), '\n');
  EXPECT_NE(notice.find(L"第 " + std::to_wstring(lastLine) + L" 行"), std::wstring::npos) << notice;
}

}  // namespace
}  // namespace uitest

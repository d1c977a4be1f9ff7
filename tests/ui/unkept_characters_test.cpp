// Characters GBK lacks, put into the box as a user types or pastes them: the
// window tells the user once, naming what is stored instead, and stores what
// it always stored (the box's text in GBK).
#include "window_fixture.h"

namespace uitest {
namespace {

using UnkeptCharactersTest = WindowTest;

void Paste(HWND editBox, const std::wstring& text) {
  SendMessageW(editBox, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

struct UnkeptCase {
  const char* what;
  void (*put)(HWND, const std::wstring&);
  std::wstring text;
  std::string stored;    // what the file holds, as it always did
  const char* named;     // the code point the notice names
  const char* replaced;  // and what it says is stored instead
};

TEST_F(UnkeptCharactersTest, TheFirstOneBringsOneNoticeAndTheFileHoldsWhatItDid) {
  const UnkeptCase cases[] = {
      {"Korean, typed", Type,
       L"A\xD55C"
       L"B",
       "A?B", "U+D55C", "“?”"},
      {"an emoji, typed as its two halves", Type, L"x\xD83D\xDE00y", "x??y", "U+1F600", "“??”"},
      {"an emoji, pasted", Paste, L"x\xD83D\xDE00y", "x??y", "U+1F600", "“??”"},
      {"Korean, pasted among GBK", Paste, L"尾\xD55C巴", "尾?巴", "U+D55C", "“?”"},
  };
  for (const UnkeptCase& c : cases) {
    SCOPED_TRACE(c.what);
    data_.WriteStoredValue("");
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    BoxCloser closer(panel_->ThreadId());
    c.put(box_, c.text);
    EXPECT_EQ(data_.StoredValue(), c.stored);
    EXPECT_EQ(Send("m"), "m\r\n" + c.stored);
    c.put(box_, L"\xD55C\xD83D\xDE00");
    EXPECT_EQ(SettledNotices(closer), 1) << "told once per window";
    const std::vector<std::string> texts = closer.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(c.named), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(c.replaced), std::string::npos) << texts[0];
    EXPECT_EQ(data_.StoredValue(), c.stored + "???");
  }
}

TEST_F(UnkeptCharactersTest, GbkTextAndATypedQuestionMarkBringNone) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  BoxCloser closer(panel_->ThreadId());
  Type(box_, L"谢谢?\r再见·");
  Paste(box_, L"？?");
  EXPECT_EQ(data_.StoredValue(), "谢谢?\\n再见·？?");
  EXPECT_EQ(SettledNotices(closer), 0);
}

}  // namespace
}  // namespace uitest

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
  std::string stored;       // what the file holds, as it always did
  const wchar_t* shown;     // the character the notice shows
  const wchar_t* named;     // its code point
  const wchar_t* replaced;  // and what it says is stored instead
};

TEST_F(UnkeptCharactersTest, TheFirstOneBringsOneNoticeAndTheFileHoldsWhatItDid) {
  const UnkeptCase cases[] = {
      {"Korean, typed", Type,
       L"A\xD55C"
       L"B",
       "A?B", L"“\xD55C”", L"U+D55C", L"“?”"},
      {"an emoji, typed as its two halves", Type, L"x\xD83D\xDE00y", "x??y", L"“\xD83D\xDE00”",
       L"U+1F600", L"“??”"},
      {"an emoji, pasted", Paste, L"x\xD83D\xDE00y", "x??y", L"“\xD83D\xDE00”", L"U+1F600",
       L"“??”"},
      {"Korean, pasted among GBK", Paste, L"尾\xD55C巴", "尾?巴", L"“\xD55C”", L"U+D55C", L"“?”"},
  };
  for (const UnkeptCase& c : cases) {
    SCOPED_TRACE(c.what);
    data_.WriteStoredValue("");
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    NoticeCloser closer(panel_->ThreadId());
    c.put(box_, c.text);
    EXPECT_EQ(data_.StoredValue(), c.stored);
    EXPECT_EQ(Send("m"), "m\r\n" + c.stored);
    c.put(box_, L"\xD55C\xD83D\xDE00");
    EXPECT_EQ(SettledNotices(closer), 1) << "told once per window";
    const std::vector<std::wstring> texts = closer.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(c.shown), std::wstring::npos) << texts[0];
    EXPECT_NE(texts[0].find(c.named), std::wstring::npos) << texts[0];
    EXPECT_NE(texts[0].find(c.replaced), std::wstring::npos) << texts[0];
    EXPECT_EQ(data_.StoredValue(), c.stored + "???");
  }
}

TEST_F(UnkeptCharactersTest, GbkTextAndATypedQuestionMarkBringNone) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  Type(box_, L"谢谢?\r再见·");
  Paste(box_, L"？?");
  EXPECT_EQ(data_.StoredValue(), "谢谢?\\n再见·？?");
  EXPECT_EQ(SettledNotices(closer), 0);
}

// The box's text as the box holds it, in UTF-16.
std::wstring WideText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// One character unit as the keyboard sends it, to whatever has the keyboard.
void PressKey(wchar_t unit) {
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wScan = unit;
    key.ki.dwFlags = KEYEVENTF_UNICODE;
  }
  keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

// Typed on the keyboard, one key after the other as each arrives: the
// notice comes up after the second key, and the keys after it must still
// reach the box, never the notice.
TEST_F(UnkeptCharactersTest, KeysTypedAfterTheNoticeCameUpStillReachTheBox) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }));
  const std::wstring keys = L" \xD55C\xAE00\xD83D\xDE00";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    PressKey(keys[i]);
    // An emoji's first half shows once the second is there.
    if (i + 1 < keys.size() && keys[i] == 0xD83D) continue;
    ASSERT_TRUE(WaitUntil([&] { return WideText(box_) == keys.substr(0, i + 1); }))
        << "the box got " << WideText(box_) << " of " << keys;
  }
  HWND notice = NoticeOfThread(panel_->ThreadId(), true);
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(NoticeText(notice).find(L"\xD55C"), std::wstring::npos) << NoticeText(notice);
  EXPECT_EQ(GetForegroundWindow(), window_) << "the notice took the activation";
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  ASSERT_TRUE(GetGUIThreadInfo(panel_->ThreadId(), &gui));
  EXPECT_EQ(gui.hwndFocus, box_) << "the notice took the keyboard";

  // Clicked away, it leaves the keyboard where it was.
  PostMessageW(notice, WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice); }));
  PressKey(L'!');
  EXPECT_TRUE(WaitUntil([&] { return WideText(box_) == keys + L"!"; }));
}

}  // namespace
}  // namespace uitest

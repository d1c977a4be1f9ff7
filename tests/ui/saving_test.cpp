// Saves that must be kept while the host sends messages, saves that cannot be
// kept and what the user is told of them: once per run of failures, after
// the keystroke's handling has returned.
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "window_fixture.h"

namespace uitest {
namespace {

using SavingTest = WindowTest;

// Host threads sending messages as fast as the hook answers them, each its
// own body, noting every tail their answers carried and counting answers
// that are not their own body with a tail once the first keystroke was
// stored, or whose tail is shorter than the text stored before the send
// (typing only adds at the end).
class BusyHost {
 public:
  explicit BusyHost(const zt::testkit::EnabledPlugin& plugin) {
    for (Sender& s : senders_) {
      s.body = "体" + std::to_string(&s - senders_);
      s.thread = std::thread([this, &plugin, &s] {
        const std::string mine = s.body + "\r\n";
        while (!stop_) {
          const std::size_t stored = stored_;
          const std::string answer = plugin.Send(s.body.c_str()).value_or("<null>");
          ++sent_;
          if (answer.rfind(mine, 0) == 0 && answer.size() >= mine.size() + stored) {
            s.tails.insert(answer.substr(mine.size()));
          } else if (stored > 0 || answer != s.body) {
            ++wrong_;
          }
        }
      });
    }
  }
  ~BusyHost() { Stop(); }
  // The box's text, of `length` bytes, is stored.
  void Stored(std::size_t length) { stored_ = length; }
  int Stop() {
    stop_ = true;
    for (Sender& s : senders_) {
      if (s.thread.joinable()) s.thread.join();
    }
    return sent_;
  }
  // Answers not their thread's body with a tail as long as the one stored
  // before the send (once one was stored).
  int Wrong() const { return wrong_; }
  // The tails answers carried that are no text the box held, given the
  // box's last text (typing only adds at the end); after Stop.
  int Damaged(const std::string& typed) const {
    int damaged = 0;
    for (const Sender& s : senders_) {
      for (const std::string& tail : s.tails) {
        if (tail.empty() || typed.rfind(tail, 0) != 0) ++damaged;
      }
    }
    return damaged;
  }

 private:
  struct Sender {
    std::string body;
    std::set<std::string> tails;
    std::thread thread;
  };
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> stored_{0};
  std::atomic<int> sent_{0};
  std::atomic<int> wrong_{0};
  Sender senders_[4];
};

TEST_F(SavingTest, EveryKeystrokeBesideABusyHookIsStoredAtOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  BusyHost host(enabled_);
  // Blanks and quotes end the box's text after many of the keystrokes, where
  // the profile read would trim them or drop them.
  const std::wstring keys = L"落款 a\"尾'巴\t1 \u3000\"";
  std::string typed;
  int lost = 0;
  auto typeKeys = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      Type(box_, keys.substr(static_cast<std::size_t>(i) % keys.size(), 1));
      typed = WindowText(box_);
      if (data_.ReadValue() != typed) ++lost;
      host.Stored(typed.size());
    }
  };
  typeKeys(0, 150);
  // Then another program reads the file, as most do: letting others write
  // it, not replace it.
  HeldFile reader(data_.ProfilePath(), FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(reader.Held());
  typeKeys(150, 300);
  const int sent = host.Stop();
  EXPECT_EQ(lost, 0) << "keystrokes whose text the profile read did not give right after";
  EXPECT_EQ(data_.ReadValue(), typed);
  EXPECT_GT(sent, 0);
  EXPECT_EQ(host.Wrong(), 0) << "of " << sent << " messages";
  EXPECT_EQ(host.Damaged(typed), 0) << "tails that the box never held";
  EXPECT_EQ(SettledNotices(closer), 0) << "no save failed";
}

// What the profile read would trim or unquote goes out whole, and shows
// whole when the window opens again.
TEST_F(SavingTest, BlanksAndQuotesAtTheEndsGoOutAndShowWhole) {
  const std::wstring kTails[] = {L" two blanks before and after ",
                                 L"\"quoted\"",
                                 L"'single'",
                                 L"\ta tab first",
                                 L"end blank ",
                                 L"\"天道酬勤\""};
  for (const std::wstring& tail : kTails) {
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    SendMessageA(box_, EM_SETSEL, 0, -1);
    SendMessageA(box_, WM_CLEAR, 0, 0);
    Type(box_, tail);
    const std::string shown = WindowText(box_);
    SCOPED_TRACE(shown);
    EXPECT_EQ(Send("你好"), "你好\r\n" + shown);
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    EXPECT_EQ(WindowText(box_), shown) << "reopened";
    EXPECT_EQ(Send("你好"), "你好\r\n" + shown);
  }
}

// The keystroke returns before the notice is up (a message box inside its
// handling would keep this SendMessage waiting until someone closed it).
TEST_F(SavingTest, AReadOnlyFileKeepsContentAndAttributeAndTheNoticeSaysSo) {
  data_.WriteStoredValue("旧尾巴");
  const std::string before = data_.FileBytes();
  const std::string path = data_.ProfilePath();
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  const DWORD attributes = GetFileAttributesA(path.c_str());
  ASSERT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  MoveCaretToEnd(box_);

  DWORD_PTR ignored = 0;
  EXPECT_NE(SendMessageTimeoutW(box_, WM_CHAR, L'X', 1, SMTO_NORMAL, 20000, &ignored), 0)
      << "the keystroke waited for the notice";
  HWND notice = nullptr;
  EXPECT_TRUE(
      WaitUntil([&] { return (notice = NoticeOfThread(panel_->ThreadId(), true)) != nullptr; }));
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(NoticeText(notice).find(L"只读"), std::wstring::npos) << NoticeText(notice);
  PostMessageW(notice, WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice); }));

  EXPECT_EQ(WindowText(box_), "旧尾巴X");
  EXPECT_EQ(data_.FileBytes(), before);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), attributes);
  EXPECT_EQ(Send("m"), "m\r\n旧尾巴");
}

TEST_F(SavingTest, TheNoticeComesOncePerRunOfFailures) {
  data_.WriteStoredValue("尾");
  const std::string path = data_.ProfilePath();
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  MoveCaretToEnd(box_);
  auto readOnly = [&](bool on) {
    SetFileAttributesA(path.c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
  };

  readOnly(true);
  Type(box_, L"ab");
  EXPECT_EQ(SettledNotices(closer), 1) << "the second failure of the run is no news";
  readOnly(false);
  Type(box_, L"c");
  EXPECT_EQ(data_.StoredValue(), "尾abc") << "the whole box is stored again";
  readOnly(true);
  Type(box_, L"d");
  Type(box_, L"e");
  EXPECT_EQ(SettledNotices(closer), 2) << "a failure after a kept save starts a new run";
  EXPECT_EQ(data_.StoredValue(), "尾abc");
}

}  // namespace
}  // namespace uitest

// Saves that must be kept while the host sends messages, saves that cannot be
// kept and what the user is told of them: once per run of failures, after
// the keystroke's handling has returned.
#include <atomic>
#include <thread>

#include "window_fixture.h"

namespace uitest {
namespace {

using SavingTest = WindowTest;

// A host thread sending messages as fast as the hook answers them, checking
// that none goes out without the tail once the first keystroke was stored.
class BusyHost {
 public:
  explicit BusyHost(const zt::testkit::EnabledPlugin& plugin)
      : thread_([this, &plugin] {
          while (!stop_) {
            const bool tailStored = tailStored_;
            const std::optional<std::string> answer = plugin.Send("m");
            ++sent_;
            if (tailStored && answer.value_or("").rfind("m\r\n", 0) != 0) ++withoutTail_;
          }
        }) {}
  ~BusyHost() { Stop(); }
  void TailStored() { tailStored_ = true; }
  int Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return sent_;
  }
  int WithoutTail() const { return withoutTail_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> tailStored_{false};
  std::atomic<int> sent_{0};
  std::atomic<int> withoutTail_{0};
  std::thread thread_;
};

TEST_F(SavingTest, EveryKeystrokeBesideABusyHookIsStoredAtOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  NoticeCloser closer(panel_->ThreadId());
  BusyHost host(enabled_);
  const std::wstring keys = L"落款a尾巴1";
  std::string typed;
  int lost = 0;
  auto typeKeys = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      Type(box_, keys.substr(static_cast<std::size_t>(i) % keys.size(), 1));
      typed = WindowText(box_);
      if (data_.StoredValue() != typed) ++lost;
      host.TailStored();
    }
  };
  typeKeys(0, 150);
  // Then another program reads the file, as most do: letting others write
  // it, not replace it.
  HeldFile reader(data_.ProfilePath(), FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(reader.Held());
  typeKeys(150, 300);
  const int sent = host.Stop();
  EXPECT_EQ(lost, 0) << "keystrokes whose text the file did not hold right after";
  EXPECT_EQ(data_.StoredValue(), typed);
  EXPECT_GT(sent, 0);
  EXPECT_EQ(host.WithoutTail(), 0) << "of " << sent << " messages";
  EXPECT_EQ(SettledNotices(closer), 0) << "no save failed";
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

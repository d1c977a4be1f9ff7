// Typing into the settings window beside four host threads that send
// messages without pause: how long a hook call takes while every keystroke
// is saved, whether every message carried its own body and the tail stored
// at that moment, and how much the heap grew. The same typing then goes into
// a box of our own whose every change is one bare profile write, so what the
// profile service and the edit control hold shows apart from the plug-in's.
// Not a test: it prints the figures and the targets (a hook call within 5 ms
// at p99 and 50 ms at most; after the window closed, the heap no larger than
// after the bare write plus 8 KB) and exits 1 when one is missed, a message
// was wrong or the file lost a keystroke.
//
//   cmake --build build --target typing_bench
//   ZT_WINEPREFIX=$PWD/build/wineprefix cmake/wine-run.sh build/bin/typing_bench.exe [KEYSTROKES]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "heap_usage.h"
#include "support/temp_directory.h"
#include "ui/settings_layout.h"
#include "zt/testhost/enabled_plugin.h"

namespace {

constexpr char kTitle[] = ZT_PLUGIN_NAME;
constexpr char kSection[] = "配置";
constexpr char kKey[] = "内容";
constexpr int kSenders = 4;
constexpr int kDefaultKeystrokes = 20000;
constexpr int kWarmUpKeystrokes = 200;
const std::wstring kKeys = L"落款a尾巴1";
// What the hook's profile read gives at most of a longer stored tail.
constexpr std::size_t kReadLimit = 10239;
constexpr double kP99TargetMs = 5;
constexpr double kMaxTargetMs = 50;
constexpr long long kHeapSlack = 8 * 1024;

using Clock = std::chrono::steady_clock;

std::string Gbk(const std::wstring& text) {
  const int n = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

// Everything that will be typed, and where each keystroke's text ends in it:
// after k keystrokes the box holds text.substr(0, ends[k]). No key is a line
// break, so the stored form is the typed text itself.
struct TypedText {
  explicit TypedText(int keystrokes) {
    ends.reserve(static_cast<std::size_t>(keystrokes) + 1);
    ends.push_back(0);
    for (int i = 0; i < keystrokes; ++i) {
      text += Gbk(kKeys.substr(static_cast<std::size_t>(i) % kKeys.size(), 1));
      ends.push_back(text.size());
    }
    // The read stops at a character's end.
    cut = *(std::upper_bound(ends.begin(), ends.end(), kReadLimit) - 1);
  }
  int Keystrokes() const { return static_cast<int>(ends.size()) - 1; }
  wchar_t Key(int i) const { return kKeys[static_cast<std::size_t>(i) % kKeys.size()]; }
  // Whether `tail` is what the hook may read after k keystrokes for some k
  // from `from` to `to`: the text typed by then, cut where the read stops.
  bool TailOfOneOf(const char* tail, std::size_t length, int from, int to) const {
    const std::size_t shortest = std::min(ends[static_cast<std::size_t>(from)], cut);
    const std::size_t longest = std::min(ends[static_cast<std::size_t>(to)], cut);
    if (length < shortest || length > longest) return false;
    if (length != cut && !std::binary_search(ends.begin(), ends.end(), length)) return false;
    return std::memcmp(tail, text.data(), length) == 0;
  }
  std::string text;
  std::vector<std::size_t> ends;
  std::size_t cut = 0;
};

// Call times counted per microsecond up to a second (longer ones at the last
// step), with their exact maximum.
class Latencies {
 public:
  Latencies() : counts_(kSteps, 0) {}
  void Add(long long micros) {
    ++counts_[static_cast<std::size_t>(std::min(micros, kSteps - 1))];
    max_ = std::max(max_, micros);
    ++calls_;
  }
  void Merge(const Latencies& other) {
    for (std::size_t i = 0; i < counts_.size(); ++i) counts_[i] += other.counts_[i];
    max_ = std::max(max_, other.max_);
    calls_ += other.calls_;
  }
  double PercentileMs(double p) const {
    const auto wanted = static_cast<long long>(p / 100.0 * static_cast<double>(calls_));
    long long seen = 0;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      seen += counts_[i];
      if (seen > wanted) return static_cast<double>(i) / 1000.0;
    }
    return MaxMs();
  }
  double MaxMs() const { return static_cast<double>(max_) / 1000.0; }
  long long Calls() const { return calls_; }

 private:
  static constexpr long long kSteps = 1000000;
  std::vector<long long> counts_;
  long long max_ = 0;
  long long calls_ = 0;
};

// A host thread sending numbered messages of its own as fast as the hook
// answers, checking each answer against the keystrokes stored before the
// call and right after it.
class Sender {
 public:
  Sender(const zt::testkit::EnabledPlugin& plugin, const TypedText& typed,
         const std::atomic<int>& stored, int index, Latencies* latencies)
      : thread_([this, &plugin, &typed, &stored, index, latencies] {
          char body[32];
          for (unsigned serial = 0; !stop_; ++serial) {
            const int bodyLength = std::snprintf(body, sizeof body, "消息%d-%u", index, serial);
            const int before = stored;
            const auto start = Clock::now();
            const char* answer = plugin.Deliver(body);
            const auto took = Clock::now() - start;
            // A keystroke's save may be in place before the typist counts it.
            const int after = std::min(stored + 1, typed.Keystrokes());
            if (latencies) {
              latencies->Add(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
            }
            if (!Right(answer, body, static_cast<std::size_t>(bodyLength), typed, before, after)) {
              ++wrong_;
            }
          }
        }) {}
  ~Sender() { Stop(); }
  // Ends the thread, which releases its answer; the number of wrong answers.
  long long Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return wrong_;
  }

 private:
  static bool Right(const char* answer, const char* body, std::size_t bodyLength,
                    const TypedText& typed, int before, int after) {
    if (!answer || std::strncmp(answer, body, bodyLength) != 0) return false;
    const char* rest = answer + bodyLength;
    if (*rest == '\0') return before == 0;
    if (std::strncmp(rest, "\r\n", 2) != 0) return false;
    const char* tail = rest + 2;
    return typed.TailOfOneOf(tail, std::strlen(tail), std::max(before, 1), after);
  }

  std::atomic<bool> stop_{false};
  long long wrong_ = 0;
  std::thread thread_;
};

BOOL CALLBACK FindTitle(HWND window, LPARAM found) {
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::string(title) != kTitle) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The settings window opened by _ControlPanel on a thread of its own, as
// the host opens it. It finds the tail file itself; the path is for BareBox.
class SettingsWindow {
 public:
  SettingsWindow(const zt::testkit::EnabledPlugin& plugin, const std::string&)
      : thread_([this, &plugin] {
          threadId_ = GetCurrentThreadId();
          plugin.Plugin().ControlPanel();
        }) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!window_ && Clock::now() < deadline) {
      if (threadId_) EnumThreadWindows(threadId_, &FindTitle, reinterpret_cast<LPARAM>(&window_));
      Sleep(5);
    }
    if (window_) box_ = FindWindowExA(window_, nullptr, "Edit", nullptr);
  }
  ~SettingsWindow() { Close(); }
  HWND Box() const { return box_; }
  void Close() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    window_ = nullptr;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<DWORD> threadId_{0};
  HWND window_ = nullptr;
  HWND box_ = nullptr;
  std::thread thread_;
};

const zt::ControlDesign& EditBoxDesign() {
  return *std::find_if(
      zt::kSettingsControls.begin(), zt::kSettingsControls.end(),
      [](const zt::ControlDesign& c) { return c.kind == zt::ControlKind::EditBox; });
}

// A window of ours on a thread of its own, with an edit box made as the
// settings window makes its box, holding the stored tail; each change of it
// is written with one profile write to the tail file, nothing else.
class BareBox {
 public:
  BareBox(const zt::testkit::EnabledPlugin&, const std::string& profile)
      : profile_(profile), thread_([this] { Run(); }) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!ready_ && Clock::now() < deadline) Sleep(5);
  }
  ~BareBox() { Close(); }
  HWND Box() const { return box_; }
  void Close() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    window_ = nullptr;
    if (thread_.joinable()) thread_.join();
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BareBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && self) {
      const HWND box = reinterpret_cast<HWND>(lParam);
      std::string text(static_cast<std::size_t>(GetWindowTextLengthA(box)) + 1, '\0');
      text.resize(static_cast<std::size_t>(
          GetWindowTextA(box, text.data(), static_cast<int>(text.size()))));
      WritePrivateProfileStringA(kSection, kKey, text.c_str(), self->profile_.c_str());
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
  }

  void Run() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZtBareBox";
    RegisterClassA(&wc);  // fails harmlessly for a second box
    const zt::ControlDesign& d = EditBoxDesign();
    HWND window = CreateWindowExA(0, wc.lpszClassName, "bare", WS_OVERLAPPED | WS_CAPTION, 0, 0,
                                  zt::kSettingsWindow.width, zt::kSettingsWindow.height, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    const HFONT font = CreateFontA(-d.font.height, 0, 0, 0, d.font.weight, d.font.italic, FALSE,
                                   FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   PROOF_QUALITY, DEFAULT_PITCH, d.font.face);
    box_ =
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_WANTRETURN,
                        d.left, d.top, d.width, d.height, window, nullptr, wc.hInstance, nullptr);
    SendMessageA(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(box_, EM_SETLIMITTEXT, 0, 0);
    {
      std::string stored(1 << 20, '\0');
      GetPrivateProfileStringA(kSection, kKey, "", stored.data(), static_cast<DWORD>(stored.size()),
                               profile_.c_str());
      SetWindowTextA(box_, stored.c_str());
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window, SW_SHOWNORMAL);
    window_ = window;
    ready_ = true;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    DeleteObject(font);
  }

  std::string profile_;
  std::atomic<bool> ready_{false};
  std::atomic<HWND> window_{nullptr};
  HWND box_ = nullptr;
  std::thread thread_;
};

long long HeapBytes() { return static_cast<long long>(loadtest::BusyHeapBytes()); }

// The value of the tail key as the file on disk holds it.
std::string StoredValue(const std::string& profile) {
  const std::string bytes = zttest::GetFile(profile);
  const std::string key = std::string(kKey) + "=";
  const std::size_t start = bytes.find(key);
  if (start == std::string::npos) return "<no key>";
  const std::size_t from = start + key.size();
  return bytes.substr(from, bytes.find("\r\n", from) - from);
}

struct Figures {
  Latencies times;
  long long messages = 0;
  long long wrong = 0;
  bool fileHoldsTyped = false;
  double seconds = 0;
  long long heapOpen = 0;    // growth with the box still open
  long long heapClosed = 0;  // growth once it is closed
};

// Types into a fresh tail file through the box `Box` makes, beside four
// sending threads: first a warm-up round, then, from its heap on, the rest.
template <typename Box>
Figures TypeBesideSenders(zt::testkit::EnabledPlugin& plugin, const std::string& directory,
                          const TypedText& typed) {
  plugin.SetDataDirectory(directory);
  plugin.Plugin().AppStart();
  const std::string profile = directory + "\\尾巴内容.ini";
  Figures f;
  std::atomic<int> stored{0};
  // Taken before the heap is first measured, so they are no part of its growth.
  std::vector<Latencies> times(kSenders);
  auto round = [&](int upTo, bool timed, long long* heapOpen) {
    Box box(plugin, profile);
    if (!box.Box()) return false;
    // Typing goes on at the end of what the box shows.
    SendMessageA(box.Box(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    std::vector<std::unique_ptr<Sender>> senders;
    for (int i = 0; i < kSenders; ++i) {
      senders.push_back(std::make_unique<Sender>(
          plugin, typed, stored, i, timed ? &times[static_cast<std::size_t>(i)] : nullptr));
    }
    for (int i = stored; i < upTo; ++i) {
      SendMessageW(box.Box(), WM_CHAR, typed.Key(i), 1);
      stored = i + 1;
    }
    for (auto& s : senders) f.wrong += s->Stop();
    if (heapOpen) *heapOpen = HeapBytes();
    return true;
  };
  if (!round(kWarmUpKeystrokes, false, nullptr)) return f;
  const long long heapBefore = HeapBytes();
  const auto start = Clock::now();
  long long heapOpen = 0;
  if (!round(typed.Keystrokes(), true, &heapOpen)) return f;
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  f.heapOpen = heapOpen - heapBefore;
  f.heapClosed = HeapBytes() - heapBefore;
  for (const Latencies& t : times) f.times.Merge(t);
  f.fileHoldsTyped = StoredValue(profile) == typed.text;
  return f;
}

void Print(const char* what, const Figures& f, const TypedText& typed) {
  std::printf("%s: %d keystrokes in %.1f s beside %d sending threads, %lld messages\n", what,
              typed.Keystrokes() - kWarmUpKeystrokes, f.seconds, kSenders, f.times.Calls());
  std::printf("  hook call: median %.2f ms, p99 %.2f ms, max %.2f ms\n", f.times.PercentileMs(50),
              f.times.PercentileMs(99), f.times.MaxMs());
  std::printf("  messages with a wrong body or tail: %lld; the file %s the typed text\n", f.wrong,
              f.fileHoldsTyped ? "holds" : "DOES NOT HOLD");
  std::printf("  heap: %+lld bytes with the box open, %+lld once closed\n", f.heapOpen,
              f.heapClosed);
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  const int keystrokes = argc > 1 ? std::atoi(argv[1]) : kDefaultKeystrokes;
  if (keystrokes <= kWarmUpKeystrokes) {
    std::printf("usage: typing_bench [KEYSTROKES], more than %d\n", kWarmUpKeystrokes);
    return 2;
  }
  zttest::TempDirectory dir;
  const std::string pluginDirectory = dir.File("plug-in"), bareDirectory = dir.File("bare");
  if (!CreateDirectoryA(pluginDirectory.c_str(), nullptr) ||
      !CreateDirectoryA(bareDirectory.c_str(), nullptr)) {
    std::printf("no data directories in %s\n", dir.Path().c_str());
    return 1;
  }
  zt::testkit::EnabledPlugin plugin(pluginDirectory, "bench-key");
  if (!plugin.Registered()) {
    std::printf("the plug-in did not load or register\n");
    return 1;
  }
  const TypedText typed(keystrokes);
  const Figures ours = TypeBesideSenders<SettingsWindow>(plugin, pluginDirectory, typed);
  if (ours.seconds == 0) {
    std::printf("the settings window did not appear\n");
    return 1;
  }
  Print("the settings window", ours, typed);
  const Figures bare = TypeBesideSenders<BareBox>(plugin, bareDirectory, typed);
  Print("a box of ours with a bare profile write", bare, typed);
  std::printf("final tail %zu bytes\n", typed.text.size());

  const bool p99 = ours.times.PercentileMs(99) <= kP99TargetMs;
  const bool max = ours.times.MaxMs() <= kMaxTargetMs;
  const bool heap = ours.heapClosed <= bare.heapClosed + kHeapSlack;
  std::printf("target: hook call p99 within %.0f ms: %s; max within %.0f ms: %s\n", kP99TargetMs,
              Verdict(p99), kMaxTargetMs, Verdict(max));
  std::printf("target: heap once closed within the bare write's %+lld + %lld bytes: %s\n",
              bare.heapClosed, kHeapSlack, Verdict(heap));
  const bool right = ours.wrong == 0 && bare.wrong == 0 && ours.fileHoldsTyped;
  return p99 && max && heap && right ? 0 : 1;
}

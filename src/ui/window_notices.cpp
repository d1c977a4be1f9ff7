#include "ui/window_notices.h"

#include <algorithm>

#include "zt/services/code_page.h"

namespace zt {
namespace {

constexpr FontDesign kNoticeFont{"", 14, 400, false};
constexpr int kMargin = 6;
constexpr char kDismissHint[] = "（点击此提示可将它关闭）";
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;

std::wstring NoticeText(HWND notice) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(notice)) + 1, L'\0');
  const int got = GetWindowTextW(notice, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

std::wstring PaintedText(const std::wstring& notice) {
  return notice + L"\r\n" + Widen(kDismissHint);
}

// An object selected into a device context while this lives; the one it
// replaced is selected again after.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), was_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, was_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ was_;
};

// The screen's device context, for measuring text.
class ScreenContext {
 public:
  ScreenContext() : dc_(GetDC(nullptr)) {}
  ~ScreenContext() { ReleaseDC(nullptr, dc_); }
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

WindowNotices::WindowNotices(HINSTANCE module)
    : module_(module), class_(module, kClassName, &Procedure), font_(kNoticeFont) {}

void WindowNotices::Post(std::wstring text) {
  queued_.push_back(std::move(text));
  PostMessageA(window_, kShowQueued, 0, 0);
}

void WindowNotices::ShowQueued() {
  while (!queued_.empty() && IsWindow(window_)) {
    const std::wstring text = std::move(queued_.front());
    queued_.pop_front();
    Show(text);
  }
  Arrange();
}

void WindowNotices::Show(const std::wstring& text) {
  RECT frame;
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  // As high as the wrapped text needs.
  RECT needed{0, 0, width - 2 * kMargin - 2, 0};
  {
    const ScreenContext screen;
    const Selected font(screen.Get(), font_.Handle());
    const std::wstring painted = PaintedText(text);
    DrawTextW(screen.Get(), painted.c_str(), -1, &needed, kTextFormat | DT_CALCRECT);
  }
  const int height = needed.bottom - needed.top + 2 * kMargin + 2;
  HWND notice = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName, text.c_str(),
                                WS_POPUP | WS_BORDER, frame.left, frame.bottom, width, height,
                                window_, nullptr, module_, this);
  if (!notice) return;
  shown_.push_back(notice);
  ShowWindow(notice, SW_SHOWNOACTIVATE);
}

void WindowNotices::Arrange() {
  if (shown_.empty() || !IsWindow(window_)) return;
  RECT frame;
  GetWindowRect(window_, &frame);
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  int total = 0;
  for (HWND notice : shown_) {
    RECT r;
    GetWindowRect(notice, &r);
    total += r.bottom - r.top;
  }
  // Below the window, or above it where the screen ends first.
  int top = frame.bottom + total <= work.bottom ? frame.bottom : frame.top - total;
  for (HWND notice : shown_) {
    RECT r;
    GetWindowRect(notice, &r);
    SetWindowPos(notice, nullptr, frame.left, top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    top += r.bottom - r.top;
  }
}

void WindowNotices::Paint(HWND notice) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(notice, &ps);
  RECT area;
  GetClientRect(notice, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_INFOBK));
  {
    const Selected font(dc, font_.Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    InflateRect(&area, -kMargin, -kMargin);
    const std::wstring painted = PaintedText(NoticeText(notice));
    DrawTextW(dc, painted.c_str(), -1, &area, kTextFormat);
  }
  EndPaint(notice, &ps);
}

LRESULT CALLBACK WindowNotices::Procedure(HWND notice, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(notice, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<WindowNotices*>(GetWindowLongPtrW(notice, GWLP_USERDATA));
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONUP:
      DestroyWindow(notice);
      return 0;
    case WM_PAINT:
      if (self) self->Paint(notice);
      return 0;
    case WM_NCDESTROY:
      if (self) {
        self->shown_.erase(std::remove(self->shown_.begin(), self->shown_.end(), notice),
                           self->shown_.end());
        self->Arrange();
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(notice, message, wParam, lParam);
}

}  // namespace zt

#include "ui/settings_form.h"

#include <optional>
#include <utility>

#include "tail/tail_store.h"
#include "ui/settings_layout.h"
#include "ui/tail_notices.h"
#include "ui/unkept_characters.h"
#include "zt/services/code_page.h"

namespace zt {

namespace {

constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct ChildStyle {
  const char* className;
  DWORD style;
  DWORD exStyle;
};

ChildStyle StyleOf(const ControlDesign& design) {
  ChildStyle s{};
  if (design.kind == ControlKind::Label) {
    // Centred both ways on a single line: the vertical centring only works
    // for one line, and it also stops the wrapping.
    s = {"STATIC", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0};
  } else {
    // No horizontal auto-scroll, so long lines wrap at the box's width.
    s = {"EDIT", WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0};
  }
  if (design.border == ControlBorder::ThinLine) s.style |= WS_BORDER;
  if (design.border == ControlBorder::Sunken) s.exStyle |= WS_EX_CLIENTEDGE;
  s.style |= WS_CHILD | WS_VISIBLE;
  return s;
}

}  // namespace

SettingsForm::SettingsForm(HINSTANCE module, const MakerNames& maker) : notices_(module) {
  fonts_.reserve(kSettingsControls.size());
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kSettingsWindow.width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kSettingsWindow.height) / 2;
  CreateWindowExA(0, kClassName, maker.pluginName, kFrameStyle, left, top, kSettingsWindow.width,
                  kSettingsWindow.height, nullptr, nullptr, module, this);
  if (window_) CreateControls(module, maker);
}

SettingsForm::~SettingsForm() {
  if (open_) DestroyWindow(window_);
}

void SettingsForm::CreateControls(HINSTANCE module, const MakerNames& maker) {
  for (const ControlDesign& design : kSettingsControls) {
    const ChildStyle s = StyleOf(design);
    HWND control = CreateWindowExA(s.exStyle, s.className, ShownText(design, maker).c_str(),
                                   s.style, design.left, design.top, design.width, design.height,
                                   window_, nullptr, module, nullptr);
    const GdiFont& font = fonts_.emplace_back(design.font);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), FALSE);
    if (design.kind == ControlKind::EditBox) {
      editBox_ = control;
      // The platform's default limit (30,000 characters under Wine) would cut
      // a longer stored tail, and the next keystroke would save it cut.
      SendMessageA(editBox_, EM_SETLIMITTEXT, 0, 0);
    }
  }
}

void SettingsForm::FillFromStore() {
  if (!editBox_) return;
  if (!HasTailPlace()) {
    MakeReadOnly(NoPlaceNotice());
    return;
  }
  const std::optional<std::string> tail = LoadWholeTail(seen_);
  if (!tail) {
    MakeReadOnly(UnreadNotice());
    return;
  }
  PutIntoBox(*tail);
  // Opening writes nothing but the empty key of a first use: writing the
  // stored value back could only lose it.
  CreateTailKeyIfMissing(seen_);
  TellIfLongerThanCarried(*tail);
}

void SettingsForm::MakeReadOnly(const std::string& why) {
  // Whatever is typed into the empty box would replace a tail it never showed.
  SendMessageA(editBox_, EM_SETREADONLY, TRUE, 0);
  notices_.Post(Widen(why));
}

void SettingsForm::PutIntoBox(const std::string& tail) {
  // A multi-line edit box raises no change of its own for a text set by the
  // program, and another platform might: hold back whatever comes.
  filling_ = true;
  SetWindowTextA(editBox_, tail.c_str());
  filling_ = false;
}

void SettingsForm::ShowChangedFile() {
  // The box's text was typed on a view of the file that is gone; from now
  // on it edits what is stored.
  inUnsavedRun_ = false;
  const std::optional<std::string> tail = LoadWholeTail(seen_);
  if (!tail) {
    MakeReadOnly(UnreadNotice());
    return;
  }
  PutIntoBox(*tail);
  const LPARAM end = GetWindowTextLengthW(editBox_);
  SendMessageW(editBox_, EM_SETSEL, end, end);
  notices_.Post(Widen(ChangedNotice()));
  TellIfLongerThanCarried(*tail);
}

void SettingsForm::TellIfLongerThanCarried(const std::string& tail) {
  if (toldLong_) return;
  if (std::optional<std::string> notice = LongTailNotice(tail)) {
    toldLong_ = true;
    notices_.Post(Widen(*notice));
  }
}

void SettingsForm::Show() {
  if (!window_) return;
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

std::string SettingsForm::BoxText() const {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(editBox_)) + 1, '\0');
  const int got = GetWindowTextA(editBox_, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

void SettingsForm::TellOfUnkeptCharacters() {
  if (toldUnkept_) return;
  // The box holds UTF-16; what is stored is its GBK form, as the narrow text
  // read gives it.
  std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(editBox_)) + 1, L'\0');
  const int got = GetWindowTextW(editBox_, wide.data(), static_cast<int>(wide.size()));
  wide.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (std::optional<std::wstring> notice = UnkeptCharacterNotice(wide)) {
    toldUnkept_ = true;
    notices_.Post(std::move(*notice));
  }
}

void SettingsForm::SaveBoxText() {
  const std::string text = BoxText();
  const TailSave saved = SaveTailIntact(text, seen_);
  if (saved == TailSave::Kept) {
    inUnsavedRun_ = false;
    TellIfLongerThanCarried(text);
    return;
  }
  if (saved == TailSave::Changed) {
    ShowChangedFile();
    return;
  }
  unsavedWhy_ = saved;
  // Once per run of failures: the keystrokes after the first fail the same
  // way, but a failure after a kept save is news.
  if (inUnsavedRun_) return;
  inUnsavedRun_ = true;
  notices_.Post(Widen(UnsavedNotice(saved, text)));
}

bool SettingsForm::MayClose() {
  if (!inUnsavedRun_) return true;
  if (closing_) return false;
  // The program that held the file may have let go since.
  unsavedWhy_ = SaveTailIntact(BoxText(), seen_);
  if (unsavedWhy_ == TailSave::Kept) {
    inUnsavedRun_ = false;
    return true;
  }
  // The user chose to close, and typing is over: a box owned by the window
  // holds nothing but the window, and the user may still go back and copy
  // the text.
  closing_ = true;
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      GetWindowTextW(window_, title.data(), static_cast<int>(title.size()))));
  const int pressed = MessageBoxW(window_, Widen(ClosingQuestion(unsavedWhy_)).c_str(),
                                  title.c_str(), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
  closing_ = false;
  if (pressed == IDCANCEL) return false;
  // Let go by the user: not tried again as the window goes.
  inUnsavedRun_ = false;
  return true;
}

LRESULT CALLBACK SettingsForm::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* form = static_cast<SettingsForm*>(create->lpCreateParams);
    form->window_ = window;
    form->open_ = true;
    form->notices_.Attach(window);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<SettingsForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return form ? form->OnMessage(message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT SettingsForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == editBox_ && !filling_) {
        SaveBoxText();
        TellOfUnkeptCharacters();
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WindowNotices::kShowQueued:
      notices_.ShowQueued();
      return 0;
    case WM_MOVE:
      notices_.Arrange();
      return 0;
    case WM_CLOSE:
      // Only the user's close asks: a box as the window is destroyed, or at
      // a quit or the host's shutdown, would hold up the host's exit.
      if (MayClose()) DestroyWindow(window_);
      return 0;
    case WM_SETFOCUS:
      // Keyboard input belongs in the box, the window's only input.
      if (editBox_) SetFocus(editBox_);
      return 0;
    case WM_DESTROY:
      // A change the store could not take gets one more try, unseen: the
      // program that held the file may have let go since, and the box's text
      // is gone with the window. The user was told when it failed.
      if (inUnsavedRun_) SaveTailIntact(BoxText(), seen_);
      return 0;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(window_, message, wParam, lParam);
      SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
      notices_.Attach(nullptr);
      open_ = false;
      return r;
    }
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

}  // namespace zt

#include "window_fixture.h"

namespace uitest {

void WindowTest::SetUp() {
  ASSERT_TRUE(plugin_.Loaded()) << "LoadLibrary error " << plugin_.LoadError();
  host_.Add("取插件数据目录", 1,
            [this](const zthost::Call&) -> uint64_t { return host_.KeepText(data_.Path()); });
  plugin_.Initialize(host_.ApiTable().c_str(), "ui-test");
  plugin_.AppStart();
}

std::string WindowTest::Send(const char* body) const {
  zthost::Message message;
  message.body = body;
  const char* result = plugin_.OnPluginMessage(&message);
  return result ? result : "<null>";
}

HWND EditBoxOf(HWND window) { return FindWindowExA(window, nullptr, "Edit", nullptr); }

std::string TextOf(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  int got = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

void Type(HWND editBox, const std::wstring& keys) {
  for (wchar_t key : keys) SendMessageW(editBox, WM_CHAR, key, 1);
}

void MoveCaretToEnd(HWND editBox) { SendMessageA(editBox, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF); }

}  // namespace uitest

#include "tail/tail_store_whole.h"

#include <windows.h>

#include <vector>

#include "boundary/plugin_state.h"
#include "tail/tail_form.h"
#include "text/profile.h"

namespace zt {

namespace {

// The same file, section and key as the tail store's.
constexpr char kTailFile[] = "尾巴内容.ini";
constexpr char kSection[] = "配置";
constexpr char kKey[] = "内容";

}  // namespace

std::string LoadWholeTail() {
  const std::string path = DataDirectory.value_or(std::string()) + kTailFile;
  std::vector<char> buffer(kProfileValueLimit + 1);
  for (;;) {
    const DWORD got = GetPrivateProfileStringA(kSection, kKey, nullptr, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), path.c_str());
    // A cut value fills the buffer but for the terminator, or for one more
    // byte when a double-byte character did not fit; anything shorter is whole.
    if (got + 2 < buffer.size()) return ToDisplayForm(std::string(buffer.data(), got));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zt

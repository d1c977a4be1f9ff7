#include "tail/tail_store.h"

#include "boundary/plugin_state.h"
#include "tail/tail_form.h"
#include "text/profile.h"

namespace zt {
namespace {

constexpr char kTailFile[] = "尾巴内容.ini";
constexpr char kSection[] = "配置";
constexpr char kKey[] = "内容";

// Built at every access: the data directory may change with each _AppStart.
// Before the first one it is absent and the bare name resolves in the
// Windows directory.
std::string TailPath() { return DataDirectory.Value().value_or(std::string()) + kTailFile; }

}  // namespace

std::string LoadTail() { return ToDisplayForm(ReadProfile(TailPath(), kSection, kKey)); }

std::string LoadWholeTail() {
  return ToDisplayForm(ReadWholeProfile(TailPath(), kSection, kKey));
}

void SaveTail(const std::string& tail) {
  WriteProfile(TailPath(), kSection, std::string(kKey), ToStoredForm(tail));
}

}  // namespace zt

#include "tail/tail_store.h"

#include "boundary/plugin_state.h"
#include "tail/tail_form.h"
#include "text/files.h"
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

bool SaveTailIntact(const std::string& tail) {
  const std::string path = TailPath();
  const bool existed = FileExists(path);
  const Bytes before = existed ? ReadWholeFile(path) : Bytes();
  const std::string stored = ToStoredForm(tail);
  WriteProfile(path, kSection, std::string(kKey), stored);
  if (ReadWholeProfile(path, kSection, kKey) == ProfileValueAsRead(stored)) return true;
  if (existed) {
    WriteWholeFile(path, {ByteView(before)});
  } else {
    RemoveFile(path);
  }
  return false;
}

void CreateTailKeyIfMissing() {
  const std::string path = TailPath();
  if (!HasProfileKey(path, kSection, kKey)) SaveTail(std::string());
}

}  // namespace zt

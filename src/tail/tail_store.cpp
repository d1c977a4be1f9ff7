#include "tail/tail_store.h"

#include "base/plugin_state.h"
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
  // The write goes to a copy beside the file, which replaces the file only
  // once it reads back right: the hook never sees a damaged value, and a
  // failed save leaves the file untouched.
  const std::string path = ProfileFilePath(TailPath());
  const std::string draft = path + ".saving";
  const bool ready = FileExists(path) ? CopyFileOver(path, draft)
                                      : (RemoveFile(draft) || !FileExists(draft));
  const std::string stored = ToStoredForm(tail);
  const bool kept = ready && WriteProfile(draft, kSection, std::string(kKey), stored) &&
                    ReadWholeProfile(draft, kSection, kKey) == ProfileValueAsRead(stored) &&
                    MoveFileOver(draft, path);
  if (!kept) RemoveFile(draft);
  return kept;
}

void CreateTailKeyIfMissing() {
  const std::string path = TailPath();
  if (!HasProfileKey(path, kSection, kKey)) SaveTail(std::string());
}

}  // namespace zt

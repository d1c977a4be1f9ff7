#include "tail/tail_store.h"

#include <windows.h>

#include <mutex>
#include <shared_mutex>

#include "tail/tail_form.h"
#include "tail/tail_slots.h"
#include "zt/services/files.h"
#include "zt/services/handle.h"
#include "zt/services/profile.h"
#include "zt/text/path_split.h"

namespace zt {
namespace {

constexpr char kTailFile[] = "尾巴内容.ini";
constexpr char kSection[] = "配置";
constexpr char kKey[] = "内容";

// Another program holding the file (an editor, a virus scanner) lets go
// within moments; the window's thread waits this long at most for each of
// the read at opening, the copy and the replacement.
constexpr int kReplaceAttempts = 20;
constexpr DWORD kReplacePauseMs = 10;

// The profile read holds the file open without delete sharing, so the
// window's rename over it fails while the hook reads: within the process the
// two take turns. Reads share their turn, so host threads do not queue
// behind one another; a write's turn never spans a wait for another program
// (the pause between attempts lies outside it), so a hook call waits at most
// for one local write.
std::shared_mutex tailFileTurn;

using ReadTurn = std::shared_lock<std::shared_mutex>;
using WriteTurn = std::lock_guard<std::shared_mutex>;

// Built at every access: the data directory may change with each _AppStart.
// Before the first one it is absent and the bare name resolves in the
// Windows directory.
std::string TailPath() { return DataDirectory.Value().value_or(std::string()) + kTailFile; }

bool ReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// `step` again after a pause while it fails, for as long as another program
// may hold the file.
template <typename Step>
bool Retried(Step step) {
  for (int attempt = 1;; ++attempt) {
    if (step()) return true;
    if (attempt == kReplaceAttempts) return false;
    Sleep(kReplacePauseMs);
  }
}

// Whether the profile service could open the file, which it reads with read
// and write sharing. A missing file reads as empty: no failure.
bool OpenableForReading(const std::string& path) {
  const Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Valid()) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool CopyToDraft(const std::string& path, const std::string& draft) {
  return Retried([&] { return CopyFileOver(path, draft); });
}

bool ReplaceByDraft(const std::string& draft, const std::string& path) {
  return Retried([&] {
    WriteTurn turn(tailFileTurn);
    return MoveFileOver(draft, path);
  });
}

// A reader that lets others write but not replace the file (most do) still
// takes the profile write in place. Only a value the draft kept intact comes
// here, so the write cannot garble it.
bool WrittenInPlace(const std::string& path, const std::string& stored) {
  WriteTurn turn(tailFileTurn);
  return WriteProfile(path, kSection, std::string(kKey), stored) &&
         ProfileReadsAs(path, kSection, kKey, ProfileValueAsRead(stored));
}

}  // namespace

std::string LoadTail() {
  const std::string path = TailPath();
  ReadTurn turn(tailFileTurn);
  return ToDisplayForm(ReadProfile(path, kSection, kKey));
}

std::optional<std::string> LoadWholeTail() {
  const std::string path = TailPath();
  if (!Retried([&] { return OpenableForReading(ProfileFilePath(path)); })) return std::nullopt;
  ReadTurn turn(tailFileTurn);
  return ToDisplayForm(ReadWholeProfile(path, kSection, kKey));
}

void SaveTail(const std::string& tail) {
  WriteProfile(TailPath(), kSection, std::string(kKey), ToStoredForm(tail));
}

TailSave SaveTailIntact(const std::string& tail) {
  // The write goes to a copy beside the file, which replaces the file only
  // once it reads back right: the hook never sees a damaged value, and a
  // failed save leaves the file untouched. A read-only file is the user's
  // word that it stays as it is (a rename would replace it all the same).
  const std::string path = ProfileFilePath(TailPath());
  if (ReadOnly(path)) return TailSave::ReadOnly;
  const std::string draft = path + ".saving";
  const std::string stored = ToStoredForm(tail);
  const TailSave saved = [&] {
    if (FileExists(path)) {
      if (!CopyToDraft(path, draft)) {
        return OpenableForReading(path) ? TailSave::NotWritten : TailSave::Held;
      }
    } else if (!RemoveFile(draft) && FileExists(draft)) {
      return TailSave::NotWritten;
    }
    if (!WriteProfile(draft, kSection, std::string(kKey), stored)) {
      return GetFileAttributesA(TailDirectory().c_str()) == INVALID_FILE_ATTRIBUTES
                 ? TailSave::NoDirectory
                 : TailSave::NotWritten;
    }
    const bool intact = ProfileReadsAs(draft, kSection, kKey, ProfileValueAsRead(stored));
    // Else the profile service would keep the draft's copy of the tail as
    // long as the process lives; it forgets only a file that is still there.
    ForgetProfile(draft);
    if (!intact) return TailSave::TooLong;
    if (ReplaceByDraft(draft, path)) return TailSave::Kept;
    return FileExists(path) && WrittenInPlace(path, stored) ? TailSave::Kept : TailSave::Held;
  }();
  // Gone once it replaced the file; left behind by a failure or a write in place.
  RemoveFile(draft);
  return saved;
}

std::string TailDirectory() { return text::Folder(ProfileFilePath(TailPath())); }

void CreateTailKeyIfMissing() {
  const std::string path = TailPath();
  if (!HasProfileKey(path, kSection, kKey)) SaveTail(std::string());
}

}  // namespace zt

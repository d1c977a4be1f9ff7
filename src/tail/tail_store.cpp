#include "tail/tail_store.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "tail/tail_form.h"
#include "tail/tail_slots.h"
#include "zt/services/files.h"
#include "zt/services/profile.h"
#include "zt/services/profile_encoding.h"
#include "zt/services/scoped_win.h"
#include "zt/text/path_split.h"
#include "zt/text/text.h"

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
// Windows directory; nullopt once the host gave none.
std::optional<std::string> TailPath() {
  const std::optional<std::string> directory = DataDirectory.Value();
  if (directory && directory->empty()) return std::nullopt;
  return directory.value_or(std::string()) + kTailFile;
}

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

// The cause of a copy or a draft the directory did not take.
TailSave NotWrittenWhy() {
  return GetFileAttributesA(TailDirectory().c_str()) == INVALID_FILE_ATTRIBUTES
             ? TailSave::NoDirectory
             : TailSave::NotWritten;
}

// The room a profile write of `written` may take beyond the copy of the file
// it writes into: the key line, and the section line where it is missing,
// doubled for a file in UTF-16.
std::size_t RoomFor(const std::string& written) {
  constexpr std::size_t kLineMarks = 7;  // "[", "]", "=" and two line breaks
  return 2 * (written.size() + std::strlen(kSection) + std::strlen(kKey) + kLineMarks);
}

// A copy in UTF-8 without a mark goes on in UTF-16, which the profile
// service reads; any other stays as it is.
bool Utf8DraftReencoded(const std::string& draft) {
  const std::optional<Bytes> utf16 = Utf16FormOfUtf8Profile(ReadWholeFile(draft), kSection);
  return !utf16 || WriteWholeFile(draft, {*utf16});
}

// Whether the file was changed since the window last read or wrote it: a
// save replaces only what the window showed. No file at all holds nothing
// to lose. Held when another program keeps it from being read.
std::optional<TailSave> ChangedSinceSeen(const std::string& path, const SeenTail& seen) {
  if (!FileExists(path)) return std::nullopt;
  if (!Retried([&] { return OpenableForReading(path); })) return TailSave::Held;
  ReadTurn turn(tailFileTurn);
  if (ReadWholeProfile(path, kSection, kKey) != seen.value) return TailSave::Changed;
  return std::nullopt;
}

// A reader that lets others write but not replace the file (most do) still
// lets the draft's bytes be written into it. The profile write would empty
// the file and leave it cut where the disk ran out; this write leaves the
// old content or the new.
TailSave WrittenInPlace(const std::string& path, const std::string& draft) {
  const Bytes content = ReadWholeFile(draft);
  // A draft holds at least its section: nothing read is a failed read.
  if (content.empty()) return TailSave::Held;
  // The draft's room is the file's to take.
  RemoveFile(draft);
  WriteTurn turn(tailFileTurn);
  switch (OverwriteInPlace(path, content)) {
    case InPlaceWrite::New:
      return TailSave::Kept;
    case InPlaceWrite::Busy:
      return TailSave::Held;
    case InPlaceWrite::Old:
      return TailSave::NotWritten;
    case InPlaceWrite::Neither:
      break;
  }
  return TailSave::Damaged;
}

// Puts a draft that read back intact in the file's place: by a rename, or
// in place while a reader keeps the file from being replaced.
TailSave Installed(const std::string& draft, const std::string& path) {
  if (ReplaceByDraft(draft, path)) return TailSave::Kept;
  return FileExists(path) ? WrittenInPlace(path, draft) : TailSave::Held;
}

// Re-encodes a tail file in UTF-8 without a mark as UTF-16, as a save would
// through a draft; true when there was no such file to re-encode. A
// read-only file stays as it is, and the saves refuse it.
bool Utf8FileReencoded(const std::string& path) {
  if (ReadOnly(path)) return true;
  const std::optional<Bytes> utf16 = Utf16FormOfUtf8Profile(ReadWholeFile(path), kSection);
  if (!utf16) return true;
  const std::string draft = path + ".saving";
  const bool reencoded =
      WriteWholeFile(draft, {*utf16}) && Installed(draft, path) == TailSave::Kept;
  RemoveFile(draft);
  return reencoded;
}

}  // namespace

bool HasTailPlace() { return TailPath().has_value(); }

std::string LoadTail() {
  const std::optional<std::string> path = TailPath();
  if (!path) return {};
  ReadTurn turn(tailFileTurn);
  return ToDisplayForm(ReadProfile(*path, kSection, kKey));
}

std::optional<std::string> LoadWholeTail(SeenTail& seen) {
  const std::optional<std::string> path = TailPath();
  if (!path) return std::nullopt;
  if (!Retried([&] { return OpenableForReading(ProfileFilePath(*path)); })) return std::nullopt;
  if (!Utf8FileReencoded(ProfileFilePath(*path))) return std::nullopt;
  ReadTurn turn(tailFileTurn);
  seen.value = ReadWholeProfile(*path, kSection, kKey);
  return ToDisplayForm(seen.value);
}

void SaveTail(const std::string& tail) {
  if (const std::optional<std::string> path = TailPath()) {
    WriteProfile(*path, kSection, std::string(kKey), ProfileValueToWrite(ToStoredForm(tail)));
  }
}

TailSave SaveTailIntact(const std::string& tail, SeenTail& seen) {
  // The write goes to a copy beside the file, which replaces the file only
  // once it reads back right: the hook never sees a damaged value, and a
  // failed save leaves the file untouched. A read-only file is the user's
  // word that it stays as it is (a rename would replace it all the same).
  const std::optional<std::string> file = TailPath();
  if (!file) return TailSave::NoPlace;
  const std::string path = ProfileFilePath(*file);
  if (ReadOnly(path)) return TailSave::ReadOnly;
  if (const std::optional<TailSave> changed = ChangedSinceSeen(path, seen)) return *changed;
  const std::string draft = path + ".saving";
  const std::string stored = ToStoredForm(tail);
  // Quoted where the read would trim it, so that it reads back as stored.
  const std::string written = ProfileValueToWrite(stored);
  if (!ProfileTakes(written)) return TailSave::TooLong;
  const TailSave saved = [&] {
    if (FileExists(path)) {
      if (!CopyToDraft(path, draft)) {
        return OpenableForReading(path) ? TailSave::NotWritten : TailSave::Held;
      }
      if (!Utf8DraftReencoded(draft)) return NotWrittenWhy();
    } else if (!RemoveFile(draft) && FileExists(draft)) {
      return TailSave::NotWritten;
    }
    // The profile write reports no write the disk refused: without the room
    // claimed first, a full disk would pass for a value it garbled.
    if (!RoomToGrow(draft, RoomFor(written)) ||
        !WriteProfile(draft, kSection, std::string(kKey), written)) {
      return NotWrittenWhy();
    }
    // The raw value: the stored form of a tail holding backslash n or line
    // breaks reads back as it was stored.
    const bool intact = ProfileReadsAs(draft, kSection, kKey, stored);
    // Else the profile service would keep the draft's copy of the tail as
    // long as the process lives; it forgets only a file that is still there.
    ForgetProfile(draft);
    if (!intact) return TailSave::TooLong;
    return Installed(draft, path);
  }();
  // Gone once it replaced the file; left behind by a failure or a write in place.
  RemoveFile(draft);
  // What the read-back above found in the file.
  if (saved == TailSave::Kept) seen.value = stored;
  return saved;
}

std::size_t MeasureKeptBytes(const std::string& tail) {
  const std::optional<std::string> file = TailPath();
  if (!file) return 0;
  const std::string probe = ProfileFilePath(*file) + ".measuring";
  const std::string stored = ToStoredForm(tail);
  std::vector<std::size_t> ends;  // where each character ends
  for (std::size_t i = 0; i < stored.size();) ends.push_back(i += text::CharWidth(stored, i));
  auto keeps = [&](std::size_t characters) {
    if (characters == 0) return true;
    const std::string start = stored.substr(0, ends[characters - 1]);
    return WriteProfile(probe, kSection, std::string(kKey), ProfileValueToWrite(start)) &&
           ProfileReadsAs(probe, kSection, kKey, start);
  };
  // What the service keeps shrinks from some length on, never grows again:
  // halving finds that length in a few writes of the probe.
  std::size_t kept = 0;
  std::size_t dropped = ends.size() + 1;
  while (dropped - kept > 1) {
    const std::size_t middle = kept + (dropped - kept) / 2;
    (keeps(middle) ? kept : dropped) = middle;
  }
  ForgetProfile(probe);
  RemoveFile(probe);
  return kept == 0 ? 0 : ends[kept - 1];
}

std::string TailDirectory() {
  const std::optional<std::string> path = TailPath();
  return path ? text::Folder(ProfileFilePath(*path)) : std::string();
}

void CreateTailKeyIfMissing(const SeenTail& seen) {
  const std::optional<std::string> path = TailPath();
  // A key missing now reads as empty: anything else seen means the file was
  // changed since.
  if (!path || !seen.value.empty() || HasProfileKey(*path, kSection, kKey)) return;
  SaveTail(std::string());
}

}  // namespace zt

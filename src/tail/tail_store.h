// The stored tail: "尾巴内容.ini" in the plug-in's data directory, section
// "配置", key "内容". There is no copy in memory; every load reads the file
// and every save writes it, so a change is seen by the next message at once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "zt/services/profile.h"

namespace zt {

// The most of the stored form a message carries: the hook's read stops there.
constexpr std::size_t kTailCarriedBytes = kProfileValueLimit;

// Whether there is a place for the tail file at all. Before the first
// _AppStart the bare file name is used; once the host answered no data
// directory (empty, or the API missing) there is none, and nothing is read
// or written: the path would name the root of the current drive.
bool HasTailPlace();

// The tail file's value as the settings window last read or wrote it. The
// store keeps no copy, so the window keeps this one: a save replaces the
// file only while it still holds this value (or no file is there), so what
// another program wrote meanwhile, or a file that appeared, is never
// overwritten by a text the window did not show.
struct SeenTail {
  std::string value;  // as the profile read gives it; empty for no file or key
};

// The tail in display form (line breaks as CR LF); empty when nothing is
// stored, the file cannot be read or there is no place for it.
std::string LoadTail();

// The same tail, never cut. The ordinary load stops where the profile read
// does (10239 bytes); the settings window saves what it shows, so showing a
// cut tail would cut the file at the first keystroke. A file in UTF-8
// without a mark, which the profile read cannot read, is first re-encoded
// in UTF-16, losing nothing. nullopt when the file is there but another
// program keeps it from being read (after a brief wait), or when such a
// file could not be re-encoded: an empty box would then replace the unread
// tail just the same; nullopt too when there is no place for it. What was
// read is noted in `seen`.
std::optional<std::string> LoadWholeTail(SeenTail& seen);

// Saves the tail given in display form. A failed write is not reported; the
// file then keeps what it held.
void SaveTail(const std::string& tail);

// What became of a checked save, and when it was not kept, why.
enum class TailSave {
  Kept,
  ReadOnly,     // the file is marked read-only, which no save overrides
  Held,         // another program holds the file and lets nobody write it, still after a brief wait
  NoDirectory,  // the data directory does not exist
  NotWritten,   // the directory takes no file (not writable, or the disk is full)
  TooLong,      // the profile service did not keep the value intact
  Damaged,      // a write in place failed and the old content could not be put back
  NoPlace,      // the host gave no data directory
  Changed,      // the file no longer holds what the window last read or wrote
};

// Saves the tail and reads it back before it counts: into a copy that then
// replaces the file, or, while a reader keeps the file from being replaced,
// the copy's bytes into the file itself once the copy read back intact.
// When it is not kept, the file keeps its content and attributes (Damaged
// aside). A file in UTF-8 without a mark is saved in UTF-16, every other
// section and key with it. Wine garbles or drops values of
// 32767 characters or more and still reports success, hence the read-back.
// The hook's reads never make it fail. Only while the file holds `seen`, or
// is missing; once kept, `seen` is what the file now holds.
TailSave SaveTailIntact(const std::string& tail, SeenTail& seen);

// The longest start of the tail's stored form, in bytes, that the profile
// service keeps intact, measured on a copy beside the file after a save came
// back TooLong. Each character is kept or dropped whole.
std::size_t MeasureKeptBytes(const std::string& tail);

// The directory the tail file lies in, as the store names it, without a
// separator at the end.
std::string TailDirectory();

// Writes the empty tail when the file holds no tail key yet, as on first
// use, and still holds `seen`; a stored value, however long, is left alone.
void CreateTailKeyIfMissing(const SeenTail& seen);

}  // namespace zt

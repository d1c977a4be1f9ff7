// File-system services on GBK paths. None reports an error beyond its
// result: false or an empty byte string.
#pragma once

#include <initializer_list>
#include <string>

#include "zt/services/bytes.h"

namespace zt {

// True when a directory search for the path finds an entry: files and
// directories alike, and wildcard characters match. A path ending in a
// backslash is reported as not existing.
bool FileExists(const std::string& path);

bool RemoveFile(const std::string& path);

// Creates one directory level; the parent must exist.
bool MakeDirectory(const std::string& path);

// Copies the file over `to`, which is replaced when it exists; the copy is
// left writable whatever the original's attributes.
bool CopyFileOver(const std::string& from, const std::string& to);

// Renames `from` to `to` in one step, replacing `to`: a reader of `to` sees
// the old file or the new one, never a part of either.
bool MoveFileOver(const std::string& from, const std::string& to);

// The whole file; empty when the path is empty or the file cannot be read.
Bytes ReadWholeFile(const std::string& path);

// The file's first `count` bytes, or all of a shorter file; empty when the
// path is empty or the file cannot be read. Reads no further.
Bytes ReadFileStart(const std::string& path, std::size_t count);

// Creates or truncates the file, opened for exclusive writing, and writes the
// non-empty parts in order. False for an empty path or any failed write.
bool WriteWholeFile(const std::string& path, std::initializer_list<ByteView> parts);

// Whether the disk takes `count` bytes more of the file: they are written at
// its end, each write's reported count checked, and cut off again, so the
// file ends as it began. A missing file is created (its directory is not).
// Growing the length alone proves nothing where files may have holes.
bool RoomToGrow(const std::string& path, std::size_t count);

// What an in-place write left in the file.
enum class InPlaceWrite {
  New,      // the new content, read back
  Busy,     // the file could not be opened for writing and reading: unchanged
  Old,      // not written (no room, a failed write): the old content, read back
  Neither,  // a write failed and the old content could not be put back
};

// Replaces the file's content where it stands, for a file another program
// keeps from being replaced but lets others write. The old content is read
// first; the room for a longer one is claimed before any byte changes; once
// a byte has changed, any failure puts the old content back.
InPlaceWrite OverwriteInPlace(const std::string& path, const Bytes& content);

}  // namespace zt

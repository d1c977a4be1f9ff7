#include "zt/services/files.h"

#include <windows.h>

#include <algorithm>

#include "zt/services/scoped_win.h"
#include "zt/text/text.h"

namespace zt {
namespace {

// ReadFile and WriteFile take a DWORD count and may move less than asked.
DWORD Chunk(std::size_t left) { return static_cast<DWORD>(std::min<std::size_t>(left, MAXDWORD)); }

bool WriteAll(HANDLE file, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, Chunk(size), &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool SetLength(HANDLE file, std::size_t length) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(length);
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

bool WriteFrom(HANDLE file, std::size_t offset, const Bytes& content) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
         WriteAll(file, content.data(), content.size());
}

Handle OpenForReading(const std::string& path) {
  return Handle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Fills `content` from the file's current position; false when a read
// fails. A file that ends early leaves `content` cut to what was there.
bool ReadInto(HANDLE file, Bytes& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    DWORD got = 0;
    if (!ReadFile(file, content.data() + done, Chunk(content.size() - done), &got, nullptr)) {
      return false;
    }
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  content.resize(done);
  return true;
}

// Whether the whole file, read from its start, is `content`.
bool Holds(HANDLE file, const Bytes& content) {
  LARGE_INTEGER size;
  const LARGE_INTEGER start{};
  if (!GetFileSizeEx(file, &size) || static_cast<ULONGLONG>(size.QuadPart) != content.size() ||
      !SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
    return false;
  }
  Bytes read(content.size());
  return ReadInto(file, read) && read == content;
}

}  // namespace

bool FileExists(const std::string& path) {
  // Character-wise: a GBK trail byte 0x5C at the end is no backslash.
  if (path.empty() || text::FindFromEnd(path, "\\") == static_cast<int>(path.size())) {
    return false;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool CopyFileOver(const std::string& from, const std::string& to) {
  SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) return false;
  return SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL) != FALSE;
}

bool MoveFileOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool MakeDirectory(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

Bytes ReadWholeFile(const std::string& path) {
  if (path.empty()) return {};
  Handle file = OpenForReading(path);
  LARGE_INTEGER size;
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) return {};
  // A file larger than a byte string can be is one that cannot be read.
  if (static_cast<unsigned long long>(size.QuadPart) > Bytes().max_size()) return {};
  Bytes content(static_cast<std::size_t>(size.QuadPart));
  return ReadInto(file.Get(), content) ? content : Bytes();
}

Bytes ReadFileStart(const std::string& path, std::size_t count) {
  if (path.empty()) return {};
  Handle file = OpenForReading(path);
  if (!file.Valid()) return {};
  Bytes content(count);
  return ReadInto(file.Get(), content) ? content : Bytes();
}

bool WriteWholeFile(const std::string& path, std::initializer_list<ByteView> parts) {
  if (path.empty()) return false;
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  for (const ByteView& part : parts) {
    if (part.size > 0 && !WriteAll(file.Get(), part.data, part.size)) return false;
  }
  return true;
}

bool RoomToGrow(const std::string& path, std::size_t count) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) return false;
  const std::size_t length = static_cast<std::size_t>(size.QuadPart);
  const LARGE_INTEGER none{};
  if (!SetFilePointerEx(file.Get(), none, nullptr, FILE_END)) return false;
  const Bytes zeros(std::min<std::size_t>(count, 1 << 16));
  bool room = true;
  for (std::size_t done = 0; room && done < count; done += zeros.size()) {
    room = WriteAll(file.Get(), zeros.data(), std::min(zeros.size(), count - done));
  }
  return SetLength(file.Get(), length) && room;
}

InPlaceWrite OverwriteInPlace(const std::string& path, const Bytes& content) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) return InPlaceWrite::Busy;
  Bytes old(static_cast<std::size_t>(size.QuadPart));
  if (!ReadInto(file.Get(), old) || old.size() != static_cast<std::size_t>(size.QuadPart)) {
    return InPlaceWrite::Busy;
  }
  // Growing the file first, through the system, is refused on a full disk (a
  // native truncate would leave a hole and say yes), before any byte of the
  // old content has changed. Where the grown length still holds holes, a
  // write may run out later: the old bytes then go back.
  if (content.size() > old.size() && !SetLength(file.Get(), content.size())) {
    SetLength(file.Get(), old.size());
    return InPlaceWrite::Old;
  }
  if (WriteFrom(file.Get(), 0, content) && FlushFileBuffers(file.Get()) &&
      SetLength(file.Get(), content.size()) && Holds(file.Get(), content)) {
    return InPlaceWrite::New;
  }
  // The old bytes lie where the file already had room, so they fit again.
  const bool restored = WriteFrom(file.Get(), 0, old) && SetLength(file.Get(), old.size()) &&
                        FlushFileBuffers(file.Get()) && Holds(file.Get(), old);
  return restored ? InPlaceWrite::Old : InPlaceWrite::Neither;
}

}  // namespace zt

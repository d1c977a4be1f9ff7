// The small disk of the tests of full disks: a tmpfs the test fixture
// mounts (tests/support/small_disk.sh) and names in ZT_SMALL_DISK, and a
// filler file that takes its room but for what a test leaves free.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zttest {

// The disk as a Windows path, or nullopt when no small disk is mounted there
// (the mount was refused): the test is then skipped.
inline std::optional<std::string> SmallDisk() {
  const char* unixPath = std::getenv("ZT_SMALL_DISK");
  if (!unixPath || unixPath[0] != '/') return std::nullopt;
  std::string path = std::string("Z:") + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  ULARGE_INTEGER free, total;
  if (!GetDiskFreeSpaceExA(path.c_str(), &free, &total, nullptr)) return std::nullopt;
  // Not the small disk: the directory itself, on the disk it lies on.
  if (total.QuadPart > (1u << 20)) return std::nullopt;
  return path;
}

// Fills the disk while it lives, but for the bytes LeaveFree leaves.
class Filler {
 public:
  explicit Filler(const std::string& disk)
      : path_(disk + "\\filler"),
        file_(CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    const std::string page(4096, 'f');
    DWORD written = 0;
    while (WriteFile(file_, page.data(), DWORD(page.size()), &written, nullptr) &&
           written == page.size()) {
      size_ += written;
    }
    size_ += written;
  }
  ~Filler() {
    CloseHandle(file_);
    DeleteFileA(path_.c_str());
  }
  Filler(const Filler&) = delete;
  Filler& operator=(const Filler&) = delete;

  // Leaves `bytes` (whole pages) free beside what the filler took at first.
  void LeaveFree(unsigned bytes) {
    LARGE_INTEGER at;
    at.QuadPart = size_ > bytes ? size_ - bytes : 0;
    SetFilePointerEx(file_, at, nullptr, FILE_BEGIN);
    SetEndOfFile(file_);
  }

 private:
  std::string path_;
  HANDLE file_;
  unsigned size_ = 0;
};

}  // namespace zttest

// Another program holds a file open for reading, with the sharing given (by
// default it lets others read, not write), until released or destroyed.
#pragma once

#include <windows.h>

#include <string>

namespace zttest {

class HeldFile {
 public:
  explicit HeldFile(const std::string& path, DWORD share = FILE_SHARE_READ)
      : file_(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool Held() const { return file_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (Held()) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE file_;
};

}  // namespace zttest

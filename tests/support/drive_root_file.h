// A file at the root of the current drive, where a path that starts with a
// separator lands. The current directory moves to the Windows directory for
// as long as the file is there, so that root is the Wine prefix's own drive,
// not the machine's. One name at that root is shared by every test program
// of the prefix: tests using it take the windows_dir_tail lock.
#pragma once

#include <windows.h>

#include <string>

#include "support/temp_directory.h"

namespace zttest {

class DriveRootFile {
 public:
  DriveRootFile(const std::string& name, const std::string& bytes) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    previous_ = previous;
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    SetCurrentDirectoryA(windows);
    path_ = std::string(windows, 3) + name;
    written_ = PutFile(path_, bytes);
  }
  ~DriveRootFile() {
    DeleteFileA(path_.c_str());
    SetCurrentDirectoryA(previous_.c_str());
  }
  DriveRootFile(const DriveRootFile&) = delete;
  DriveRootFile& operator=(const DriveRootFile&) = delete;

  bool Written() const { return written_; }
  std::string Bytes() const { return GetFile(path_); }

 private:
  std::string previous_;
  std::string path_;
  bool written_ = false;
};

}  // namespace zttest

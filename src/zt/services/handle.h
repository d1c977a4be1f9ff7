// Owns one kernel handle and closes it once. Windows only.
#pragma once

#include <windows.h>

namespace zt {

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (Valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // CreateFile fails with INVALID_HANDLE_VALUE, CreateProcess and most
  // others with null; neither is closed.
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE Get() const { return h_; }

 private:
  HANDLE h_;
};

}  // namespace zt

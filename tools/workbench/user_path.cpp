#include "workbench/user_path.h"

#include <windows.h>

#include "zt/services/code_page.h"

namespace workbench {
namespace {

std::wstring& StartDirectory() {
  // Never deleted, so it stays usable while statics are destroyed at exit.
  static std::wstring* directory = new std::wstring;
  return *directory;
}

// Relative: neither from a root (\x, /x, \\server) nor from a drive (C:).
bool IsRelative(const std::wstring& path) {
  if (path.empty()) return false;
  if (path[0] == L'\\' || path[0] == L'/') return false;
  return !(path.size() >= 2 && path[1] == L':');
}

std::wstring FullPath(const std::wstring& path) {
  DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  // The first call's size counts the terminating null, the second's does not: C:\a gives 5, then
  // 4. A result that no longer fits returns path unchanged.
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  return full;
}

}  // namespace

void NoteStartDirectory() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(n, L'\0');
  n = GetCurrentDirectoryW(n, directory.data());
  directory.resize(n);
  StartDirectory() = directory;
}

std::string FromStartDirectory(const std::string& gbkPath) {
  std::wstring path = zt::Widen(gbkPath);
  if (!IsRelative(path) || StartDirectory().empty()) return gbkPath;
  return zt::Narrow(FullPath(StartDirectory() + L"\\" + path));
}

}  // namespace workbench

/*
 * Writes the profile as raw bytes and reads it back by two routes, a line scan of those bytes and
 * the platform's own profile call.
 */
#include "tail_profile.h"

#include <windows.h>

#include <vector>

namespace uitest {

namespace {

// The value of 内容 in section 配置 of a profile text.
std::optional<std::string> StoredValueIn(const std::string& profile) {
  bool inSection = false;
  std::size_t start = 0;
  while (start < profile.size()) {
    std::size_t end = profile.find("\r\n", start);
    if (end == std::string::npos) end = profile.size();
    const std::string line = profile.substr(start, end - start);
    // Steps over the CRLF; after a last line without one it lands past the end and stops the loop.
    start = end + 2;
    if (!line.empty() && line.front() == '[') {
      // Each section header decides anew, so the key counts only under this one.
      inSection = line == "[配置]";
    } else if (inSection && line.rfind("内容=", 0) == 0) {
      return line.substr(std::string("内容=").size());
    }
  }
  return std::nullopt;
}

}  // namespace

void DataDirectory::WriteStoredValue(const std::string& stored) const {
  zttest::PutFile(ProfilePath(), "[配置]\r\n内容=" + stored + "\r\n");
}

std::optional<std::string> DataDirectory::StoredValue() const { return StoredValueIn(FileBytes()); }

std::string DataDirectory::ReadValue() const {
  std::vector<char> value(1 << 16, '\0');
  GetPrivateProfileStringA("配置", "内容", "", value.data(), DWORD(value.size()),
                           ProfilePath().c_str());
  return value.data();
}

}  // namespace uitest

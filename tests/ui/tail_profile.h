// The tail's profile file as the tests see it on disk: a fresh data directory
// per test, stored values written and read back as raw bytes.
#pragma once

#include <optional>
#include <string>

#include "support/temp_directory.h"

namespace uitest {

class DataDirectory {
 public:
  const std::string& Path() const { return dir_.Path(); }  // no trailing separator
  std::string ProfilePath() const { return dir_.File("尾巴内容.ini"); }

  // Writes a profile file whose key 内容 holds `stored` as it stands.
  void WriteStoredValue(const std::string& stored) const;
  // The value of 内容 in section 配置 as the file on disk holds it; nothing
  // when there is no file or no such key.
  std::optional<std::string> StoredValue() const;
  // The same value as the platform's profile read gives it, which trims
  // blanks and drops a pair of quotes around it.
  std::string ReadValue() const;
  std::string FileBytes() const { return zttest::GetFile(ProfilePath()); }

 private:
  zttest::TempDirectory dir_;
};

}  // namespace uitest

// The tail's profile file as the tests see it on disk: a fresh data directory
// per test, stored values written and read back as raw bytes.
#pragma once

#include <optional>
#include <string>

namespace uitest {

class DataDirectory {
 public:
  DataDirectory();  // a new, empty directory under the temporary folder
  ~DataDirectory();
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;

  const std::string& Path() const { return path_; }  // no trailing separator
  std::string ProfilePath() const { return path_ + "\\尾巴内容.ini"; }

  // Writes a profile file whose key 内容 holds `stored` as it stands.
  void WriteStoredValue(const std::string& stored) const;
  // The value of 内容 in section 配置 as the file on disk holds it; nothing
  // when there is no file or no such key.
  std::optional<std::string> StoredValue() const;
  std::string FileBytes() const;

 private:
  std::string path_;
};

// The value of 内容 in section 配置 of a profile text.
std::optional<std::string> StoredValueIn(const std::string& profile);

}  // namespace uitest

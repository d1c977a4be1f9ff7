#include "tail_profile.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace uitest {

namespace {

std::atomic<int> directoryCount{0};

std::string TempFolder() {
  char buffer[MAX_PATH] = {};
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  std::string dir(buffer, n);
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

}  // namespace

DataDirectory::DataDirectory()
    : path_(TempFolder() + "\\zt-ui-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++directoryCount)) {
  CreateDirectoryA(path_.c_str(), nullptr);
}

DataDirectory::~DataDirectory() {
  SetFileAttributesA(ProfilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(ProfilePath().c_str());
  RemoveDirectoryA(path_.c_str());
}

void DataDirectory::WriteStoredValue(const std::string& stored) const {
  std::ofstream out(ProfilePath(), std::ios::binary | std::ios::trunc);
  out << "[配置]\r\n内容=" << stored << "\r\n";
}

std::string DataDirectory::FileBytes() const {
  std::ifstream in(ProfilePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> DataDirectory::StoredValue() const {
  return StoredValueIn(FileBytes());
}

std::optional<std::string> StoredValueIn(const std::string& profile) {
  bool inSection = false;
  std::size_t start = 0;
  while (start < profile.size()) {
    std::size_t end = profile.find("\r\n", start);
    if (end == std::string::npos) end = profile.size();
    const std::string line = profile.substr(start, end - start);
    start = end + 2;
    if (!line.empty() && line.front() == '[') {
      inSection = line == "[配置]";
    } else if (inSection && line.rfind("内容=", 0) == 0) {
      return line.substr(std::string("内容=").size());
    }
  }
  return std::nullopt;
}

}  // namespace uitest

#include "text/run_directory.h"

#include <windows.h>

#include <vector>

#include "text/text.h"

namespace zt {
namespace {

std::string runDirectory;
std::string executableName;

std::string ExecutablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

void FixRunDirectory() {
  const std::string path = ExecutablePath();
  // Character-wise, so the trail byte 0x5C of a GBK character is no separator.
  const int slash = text::FindFromEnd(path, "\\");
  const std::size_t split = slash > 0 ? static_cast<std::size_t>(slash) : 0;
  runDirectory = split > 0 ? path.substr(0, split - 1) : std::string();
  executableName = path.substr(split);
  SetCurrentDirectoryA(runDirectory.c_str());
}

const std::string& RunDirectory() { return runDirectory; }

const std::string& ExecutableName() { return executableName; }

}  // namespace zt

#include "zt/services/profile.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "zt/services/code_page.h"
#include "zt/text/text.h"

namespace zt {
namespace {

std::string SkipLeadingControls(std::string_view name) {
  std::size_t i = 0;
  while (i < name.size() && name[i] >= 0x01 && name[i] <= 0x20) ++i;
  return std::string(name.substr(i));
}

const char* OrNull(const std::optional<std::string>& t) { return t ? t->c_str() : nullptr; }

// Reads with a buffer of `limit` + 1 bytes, or, without a limit, with one
// that grows until the value fits.
std::string Read(std::string_view file, std::string_view section, std::string_view key,
                 const std::optional<std::string>& defaultValue, std::optional<std::size_t> limit) {
  const std::string f = SkipLeadingControls(file);
  const std::string a = SkipLeadingControls(section);
  const std::string k = SkipLeadingControls(key);
  if (f.empty() || a.empty() || k.empty()) return {};
  const char* d = defaultValue && !defaultValue->empty() ? defaultValue->c_str() : nullptr;
  std::vector<char> buffer(limit.value_or(kProfileValueLimit) + 1, '\0');
  for (;;) {
    const DWORD got = GetPrivateProfileStringA(a.c_str(), k.c_str(), d, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), f.c_str());
    // A cut value fills the buffer but for the terminator, or for one byte
    // more when a double-byte character did not fit; anything shorter is whole.
    if (limit || got + 2 < buffer.size()) {
      return std::string(buffer.data(), strnlen(buffer.data(), buffer.size() - 1));
    }
    buffer.assign(buffer.size() * 2, '\0');
  }
}

}  // namespace

std::string ReadProfile(std::string_view file, std::string_view section, std::string_view key,
                        const std::optional<std::string>& defaultValue) {
  return Read(file, section, key, defaultValue, kProfileValueLimit);
}

std::string ReadWholeProfile(std::string_view file, std::string_view section,
                             std::string_view key) {
  return Read(file, section, key, std::nullopt, std::nullopt);
}

bool ProfileReadsAs(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value) {
  return Read(file, section, key, std::nullopt, value.size() + 2) == value;
}

std::string ProfileFilePath(const std::string& file) {
  for (std::string_view separator : {"\\", "/", ":"}) {
    if (text::Find(file, separator) != -1) return file;
  }
  char windows[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return file;
  return std::string(windows, n) + "\\" + file;
}

bool HasProfileKey(const std::string& file, const std::string& section, const std::string& key) {
  // The key names come zero-separated, the list ends with two zeros; a list
  // that filled the buffer may be cut, so it grows until it fits.
  std::vector<char> names(4096, '\0');
  DWORD got = 0;
  for (;;) {
    got = GetPrivateProfileStringA(section.c_str(), nullptr, "", names.data(),
                                   static_cast<DWORD>(names.size()), file.c_str());
    if (got + 2 < names.size()) break;
    names.assign(names.size() * 2, '\0');
  }
  for (std::size_t i = 0; i < got;) {
    const std::size_t n = strnlen(names.data() + i, got - i);
    if (lstrcmpiA(std::string(names.data() + i, n).c_str(), key.c_str()) == 0) return true;
    i += n + 1;
  }
  return false;
}

bool ProfileTakes(std::string_view value) { return Widen(value).size() <= kProfileValueUnits; }

bool WriteProfile(const std::string& file, const std::string& section,
                  const std::optional<std::string>& key, const std::optional<std::string>& value) {
  if (value && !ProfileTakes(*value)) return false;
  return WritePrivateProfileStringA(section.c_str(), OrNull(key), OrNull(value), file.c_str()) !=
         FALSE;
}

void ForgetProfile(const std::string& file) {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
}

}  // namespace zt

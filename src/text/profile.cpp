#include "text/profile.h"

#include <windows.h>

#include <cstring>
#include <vector>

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
                 const std::optional<std::string>& defaultValue,
                 std::optional<std::size_t> limit) {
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

bool WriteProfile(const std::string& file, const std::string& section,
                  const std::optional<std::string>& key, const std::optional<std::string>& value) {
  return WritePrivateProfileStringA(section.c_str(), OrNull(key), OrNull(value), file.c_str()) !=
         FALSE;
}

}  // namespace zt

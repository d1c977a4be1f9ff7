// Profile (ini) files through the Windows profile-string service: sections,
// keys and the platform's own rules for values. Texts are GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zt/services/profile_value.h"

namespace zt {

// Largest value a read returns; longer values are cut to this many bytes.
constexpr std::size_t kProfileValueLimit = 10239;

// The value of `key` in `section` of `file`. Leading bytes 0x01 to 0x20 of
// the three names are skipped; if any name is then empty no file is touched
// and the result is empty. Otherwise the platform decides: a file name
// without a directory is taken from the Windows directory, names match
// regardless of ASCII case, blanks around the value and one pair of quotes
// enclosing all of it are dropped, and a missing file, section or key gives
// `defaultValue` (empty when missing or empty).
std::string ReadProfile(std::string_view file, std::string_view section, std::string_view key,
                        const std::optional<std::string>& defaultValue = std::nullopt);

// The same value, never cut: the buffer grows until the whole value fits.
std::string ReadWholeProfile(std::string_view file, std::string_view section, std::string_view key);

// Whether the value reads exactly as `value`, found in one read (each read
// may parse the whole file again): the buffer holds `value` and a little
// more, so a longer value shows as cut.
bool ProfileReadsAs(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);

// The file the profile service means by `file`: a name without a directory
// lies in the Windows directory, not in the current one.
std::string ProfileFilePath(const std::string& file);

// Whether `section` of `file` holds `key` at all, with any value, the empty
// one included; false when the file cannot be read.
bool HasProfileKey(const std::string& file, const std::string& section, const std::string& key);

// The most UTF-16 units a value may hold for the profile service to take
// it: the service converts it into a string whose length is 16 bits of
// bytes. Under Wine a longer value is garbled, dropped, or makes the write
// fault inside the service (measured: 44,149 GBK bytes of Chinese and
// digits), which in a window's handler leaves the write half done.
constexpr std::size_t kProfileValueUnits = 32767;

// Whether the profile service can take `value` (GBK) at all.
bool ProfileTakes(std::string_view value);

// Writes `value` as `key` in `section` of `file`, nothing trimmed, in the
// ANSI code page. The file and the section are created when missing (the
// directory is not); an empty value keeps the key with nothing after "=".
// A missing value deletes the key, a missing key the whole section.
// Returns success; a value the service cannot take is not written (false).
bool WriteProfile(const std::string& file, const std::string& section,
                  const std::optional<std::string>& key, const std::optional<std::string>& value);

// Drops the copy of `file` the profile service may keep in memory (Wine keeps
// one of each file it read or wrote lately), for a file that is not read
// again: the documented flush, a write with neither section, key nor value.
void ForgetProfile(const std::string& file);

}  // namespace zt

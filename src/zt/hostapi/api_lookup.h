// Finding a host function's address in the host's API table text. Free of
// windows.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

// The part of `text` between the first occurrence of `left` (searched from
// `start`, 1-based; below 1 means the first byte) and the next occurrence of
// `right` behind it; empty when either is missing. "#引号" in a delimiter
// stands for a double quote. Searches go character by character, so a match
// never begins at the trail byte of a double-byte character.
std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        int start, bool ignoreCase);

// The address the table gives for the API `name`: the first member
// "name": followed by a number, read up to the next comma or, for the last
// member, the closing brace. 0 when the name is missing or its value holds
// no digits. The number wraps around in 32 bits, as the host writes
// addresses above 2^31 unsigned.
uint32_t FindApiAddress(std::string_view apiTable, std::string_view name);

}  // namespace zt

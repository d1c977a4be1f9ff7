// The profile service's rules for a value between write and read: what a
// read gives for a written value, and what to write so that a read gives a
// value back exactly. Free of windows.h.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// What a read gives for a value written as `value`: the platform drops the
// blanks around it (spaces, tabs and the other white-space bytes, 0x1A
// among them) and one pair of quotes enclosing all of it.
std::string ProfileValueAsRead(std::string_view value);

// What to write for `value` so that a read gives it back exactly: a value
// that starts or ends with a blank or a quote is enclosed in one pair of
// double quotes; any other is written as it is, byte for byte.
std::string ProfileValueToWrite(std::string_view value);

}  // namespace zt

// GBK (code page 936) to UTF-8 and back, for the JSON library, which reads
// UTF-8. Platform-free interface; the platform's own tables do the work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt::hostcore {

// nullopt when `gbk` holds a byte sequence that is no character of the code
// page.
std::optional<std::string> Utf8FromGbkStrictly(std::string_view gbk);
// A character the code page lacks becomes '?'.
std::string GbkFromUtf8Text(std::string_view utf8);

}  // namespace zt::hostcore

// UTF-8 to GBK (code page 936) without failing, for the texts the JSON
// library gives back (the strict ways both ways are zt::Gbk and zt::Utf8).
// Platform-free interface; the platform's own tables do the work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt::hostcore {

// A character the code page lacks becomes '?'.
std::string GbkFromUtf8Text(std::string_view utf8);

}  // namespace zt::hostcore

// The attributes the upload operations append to the rich-message code the
// host returns for an uploaded item. Free of windows.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

// Which attributes an operation appends, with their values; the ones left
// empty are not written. They are always written in this order.
struct CodeAttributes {
  std::optional<int32_t> wide;
  std::optional<int32_t> high;
  std::optional<bool> cartoon;
  std::optional<std::string_view> str;
  std::optional<int32_t> time;
};

// The code with ",key=value" items inserted before its final "]". A code
// whose last character is not "]" (an error text of the host, which may end
// in a character whose trail byte is 0x5D) comes back unchanged.
std::string AppendCodeAttributes(std::string_view code, const CodeAttributes& attributes);

}  // namespace zt

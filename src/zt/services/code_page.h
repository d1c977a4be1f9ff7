// Texts between a code page's bytes and UTF-16, for the system's W functions
// and its consoles and windows. The code page is GBK (936), the one of every
// text at the host boundary, unless a caller names another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt {

constexpr unsigned kGbkCodePage = 936;
constexpr unsigned kUtf8CodePage = 65001;

// A byte sequence that is no character of the code page becomes the system's
// replacement for it.
std::wstring Widen(std::string_view text, unsigned codePage = kGbkCodePage);
// A character the code page lacks becomes '?' or a look-alike (best fit).
std::string Narrow(std::wstring_view wide, unsigned codePage = kGbkCodePage);

// nullopt when `text` holds a byte sequence that is no character of the code
// page.
std::optional<std::wstring> WidenStrictly(std::string_view text, unsigned codePage = kGbkCodePage);
// nullopt when `wide` holds a character that Narrow would turn into '?' or a
// look-alike, so what comes back widens to `wide` again. A '?' of `wide`
// itself is kept. Made for GBK and UTF-8.
std::optional<std::string> NarrowStrictly(std::wstring_view wide, unsigned codePage = kGbkCodePage);

}  // namespace zt

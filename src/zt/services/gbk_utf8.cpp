#include "zt/services/gbk_utf8.h"

#include "zt/services/code_page.h"

namespace zt {
namespace {

std::optional<std::string> Convert(std::string_view text, unsigned from, unsigned to) {
  const std::optional<std::wstring> wide = WidenStrictly(text, from);
  if (!wide) return std::nullopt;
  return NarrowStrictly(*wide, to);
}

}  // namespace

std::optional<std::string> Gbk(std::string_view utf8) {
  return Convert(utf8, kUtf8CodePage, kGbkCodePage);
}

std::optional<std::string> Utf8(std::string_view gbk) {
  return Convert(gbk, kGbkCodePage, kUtf8CodePage);
}

std::string GbkLenient(std::string_view utf8) { return Narrow(Widen(utf8, kUtf8CodePage)); }

}  // namespace zt

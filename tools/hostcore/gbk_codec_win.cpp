#include "hostcore/gbk_codec.h"

#include "zt/services/code_page.h"

namespace zt::hostcore {

std::optional<std::string> Utf8FromGbkStrictly(std::string_view gbk) {
  std::optional<std::wstring> wide = zt::WidenStrictly(gbk);
  if (!wide) return std::nullopt;
  return zt::Narrow(*wide, zt::kUtf8CodePage);
}

std::string GbkFromUtf8Text(std::string_view utf8) {
  return zt::Narrow(zt::Widen(utf8, zt::kUtf8CodePage));
}

}  // namespace zt::hostcore

#include <iconv.h>

#include "zt/services/gbk_utf8.h"

namespace zt {
namespace {

// Converts all of `text`; nullopt at the first sequence the target lacks
// or the source does not hold.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  bool ok = iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> Gbk(std::string_view utf8) { return Convert("CP936", "UTF-8", utf8); }

std::optional<std::string> Utf8(std::string_view gbk) { return Convert("UTF-8", "CP936", gbk); }

}  // namespace zt

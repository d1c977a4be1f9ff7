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

std::string GbkLenient(std::string_view utf8) {
  if (auto gbk = Gbk(utf8)) return *gbk;
  // Character by character, so one the code page lacks costs only itself.
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t width = 1;
    while (at + width < utf8.size() &&
           (static_cast<unsigned char>(utf8[at + width]) & 0xC0) == 0x80) {
      ++width;
    }
    auto one = Gbk(utf8.substr(at, width));
    out += one ? *one : "?";
    at += width;
  }
  return out;
}

}  // namespace zt

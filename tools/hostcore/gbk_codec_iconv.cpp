#include "hostcore/gbk_codec.h"

#include "zt/services/gbk_utf8.h"

namespace zt::hostcore {

std::string GbkFromUtf8Text(std::string_view utf8) {
  if (auto gbk = zt::Gbk(utf8)) return *gbk;
  // Character by character, so one the code page lacks costs only itself.
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t width = 1;
    while (at + width < utf8.size() &&
           (static_cast<unsigned char>(utf8[at + width]) & 0xC0) == 0x80) {
      ++width;
    }
    auto one = zt::Gbk(utf8.substr(at, width));
    out += one ? *one : "?";
    at += width;
  }
  return out;
}

}  // namespace zt::hostcore

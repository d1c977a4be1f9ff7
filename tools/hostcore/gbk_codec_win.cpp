/*
 * Goes through UTF-16: Widen decodes the UTF-8, then Narrow encodes the result.
 */
#include "hostcore/gbk_codec.h"

#include "zt/services/code_page.h"

namespace zt::hostcore {

std::string GbkFromUtf8Text(std::string_view utf8) {
  return zt::Narrow(zt::Widen(utf8, zt::kUtf8CodePage));
}

}  // namespace zt::hostcore

#include "zt/text/text.h"

namespace zt::text {

std::string_view LastChar(std::string_view t) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < t.size(); i += CharWidth(t, i)) at = i;
  return t.substr(at);
}

}  // namespace zt::text

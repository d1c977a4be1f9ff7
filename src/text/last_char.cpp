/*
 * Walks from the front to find where the last character starts; an empty text gives an empty view.
 */
#include "text/text.h"

namespace text {

std::string_view LastChar(std::string_view t) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < t.size(); i += CharWidth(t, i)) at = i;
  return t.substr(at);
}

}  // namespace text

#include <cstring>

#include "zt/text/text.h"

namespace zt::text {

std::string FromC(const char* p) { return p ? std::string(p) : std::string(); }

int Compare(std::string_view a, std::string_view b) {
  // memcmp orders by unsigned bytes, whatever the signedness of char.
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  int byBytes = common ? std::memcmp(a.data(), b.data(), common) : 0;
  if (byBytes != 0) return byBytes;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace zt::text

#include "zt/testkit/host_text.h"

#include "hostcore/shown_text.h"
#include "zt/services/gbk_utf8.h"

namespace zt::testkit {

void PrintTo(const HostText& text, std::ostream* out) {
  std::string shown;
  zt::hostcore::AppendShown(shown, text, 0, text.size(), {}, zt::hostcore::Escapes::kQuoted);
  *out << '"' << zt::Utf8(shown).value_or(shown) << '"';
}

}  // namespace zt::testkit

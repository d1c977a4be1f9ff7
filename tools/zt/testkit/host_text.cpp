#include "zt/testkit/host_text.h"

#include "hostcore/gbk_codec.h"
#include "hostcore/shown_text.h"

namespace zt::testkit {

void PrintTo(const HostText& text, std::ostream* out) {
  std::string shown;
  zt::hostcore::AppendShown(shown, text, 0, text.size(), {}, zt::hostcore::Escapes::kQuoted);
  *out << '"' << zt::hostcore::Utf8FromGbkStrictly(shown).value_or(shown) << '"';
}

}  // namespace zt::testkit

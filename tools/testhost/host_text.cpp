/*
 * Prints a host text in quotes, as UTF-8 if it converts from GBK and otherwise unconverted.
 */
#include "testhost/host_text.h"

#include "gbk_codec.h"
#include "shown_text.h"

namespace zthost {

void PrintTo(const HostText& text, std::ostream* out) {
  std::string shown;
  workbench::AppendShown(shown, text, 0, text.size(), {}, workbench::Escapes::kQuoted);
  *out << '"' << workbench::Utf8FromGbkStrictly(shown).value_or(shown) << '"';
}

}  // namespace zthost

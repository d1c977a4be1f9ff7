// The tail in its two forms: the display form with real line breaks, as the
// settings window edits it and the hook appends it, and the stored form on a
// single profile line, where each line break is backslash n. Free of
// windows.h.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// Every line break becomes backslash n: CR LF, and also a lone CR or a lone
// LF, which a profile line cannot hold (it would end the line and lose the
// rest of the tail). Nothing else is escaped.
std::string ToStoredForm(std::string_view tail);

// Every backslash n becomes CR LF, matched character-wise, so the trail byte
// 0x5C of a GBK character followed by n stays as it is.
std::string ToDisplayForm(std::string_view stored);

}  // namespace zt

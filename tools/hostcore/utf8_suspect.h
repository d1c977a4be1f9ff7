// A text the plug-in hands the host in GBK that is UTF-8 instead: a u8
// literal, or a literal of a plug-in built with UTF-8 literals and not
// converted. The host shows it as other characters ("你好" as "浣犲ソ").
// Platform-free.
//
// The rule: the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), hold at least two multi-byte
// sequences, and read as GBK hold at least one character outside GB2312
// (a lead byte 0xA1 to 0xF7 with a trail byte 0xA1 to 0xFE) or a byte pair
// GBK does not define. Real Chinese text in GBK almost never meets it: its
// characters are GB2312's, and UTF-8 read as GBK falls mostly outside.
#pragma once

#include <string>
#include <string_view>

namespace zt::hostcore {

// Well-formed UTF-8, plain ASCII included.
bool WellFormedUtf8(std::string_view bytes);
bool LooksLikeUtf8(std::string_view bytes);
// What a host says of `text`, named by `what` ("输出日志's argument 0"),
// when it looks like UTF-8; "" when it does not. GBK, as every finding.
std::string Utf8Suspect(std::string_view what, std::string_view text);

}  // namespace zt::hostcore

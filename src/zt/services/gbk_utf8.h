// Texts between UTF-8 and GBK, the host's code page, through the system's
// conversion of code page 936 (in a native build, iconv's CP936). Gbk and
// Utf8 are strict: a text that is not well formed in its encoding, or holds
// a character the other one lacks, gives nullopt rather than a '?' the host
// would show. GbkLenient is for texts that must come through whatever they
// hold: what a JSON library, a console or a file gives back, a log line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zt/text/literal_charset.h"

namespace zt {

// The GBK bytes of a UTF-8 text; nullopt for a character GBK lacks (😀) or
// bytes that are no UTF-8.
std::optional<std::string> Gbk(std::string_view utf8);
// The UTF-8 bytes of a GBK text; nullopt for bytes that are no GBK.
std::optional<std::string> Utf8(std::string_view gbk);
// The GBK bytes of a UTF-8 text, never failing: a character GBK lacks
// becomes '?' (on Windows also a look-alike, by best fit).
std::string GbkLenient(std::string_view utf8);

}  // namespace zt

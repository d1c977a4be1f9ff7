// The SDK hands narrow literals to the host as they are compiled, and every
// text at the host boundary is GBK. A translation unit whose literals are
// compiled otherwise would send the host bytes it cannot read (a permission
// name it does not know, an appname in mojibake), so it is refused here.
// Defining ZT_UTF8_LITERALS instead declares the literals UTF-8: the exports
// helper (sdk/plugin.h) then converts the identity and the permissions, and
// every other text is converted with zt::Gbk (text/gbk_utf8.h).
#pragma once

namespace zt {

// How this translation unit's narrow literals are encoded.
enum class LiteralCharset { kGbk, kUtf8 };

namespace {

#if defined(ZT_UTF8_LITERALS)
constexpr LiteralCharset kLiteralCharset = LiteralCharset::kUtf8;
static_assert(sizeof("初") == 4 && "初"[0] == '\xE5',
              "ZT_UTF8_LITERALS is defined, but this translation unit's narrow literals are "
              "not UTF-8: drop the define or the execution-charset flag");
#else
constexpr LiteralCharset kLiteralCharset = LiteralCharset::kGbk;
static_assert(sizeof("初") == 3 && "初"[0] == '\xB3',
              "the host reads GBK, but this translation unit's narrow literals are not GBK: "
              "compile with -fexec-charset=GBK (GCC) or /execution-charset:.936 (MSVC), or "
              "define ZT_UTF8_LITERALS to write UTF-8 literals and convert them with zt::Gbk");
#endif

}  // namespace
}  // namespace zt

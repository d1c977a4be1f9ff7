#include "ui/unkept_characters.h"

#include <cstdio>

#include "zt/services/code_page.h"

namespace zt {
namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One character: a surrogate pair, or a single unit.
std::size_t CharacterWidth(std::wstring_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

unsigned long CodePoint(std::wstring_view character) {
  if (character.size() == 2) {
    return 0x10000 + ((static_cast<unsigned long>(character[0]) - 0xD800) << 10) +
           (static_cast<unsigned long>(character[1]) - 0xDC00);
  }
  return character[0];
}

// Around the character itself, its code point (for a font that lacks it) and
// what is stored instead.
constexpr char kNoticeStart[] = "尾巴内容里的字符“";
constexpr char kNoticeMiddle[] = "无法用 GBK 保存，将保存为“";
constexpr char kNoticeEnd[] = "”。GBK 没有的其他字符（如表情符号、韩文）也会这样被替换。";

std::wstring Notice(std::wstring_view character) {
  char codePoint[32] = {};
  std::snprintf(codePoint, sizeof codePoint, "”（U+%04lX）", CodePoint(character));
  std::wstring notice = Widen(kNoticeStart);
  notice.append(character).append(Widen(codePoint)).append(Widen(kNoticeMiddle));
  notice.append(Widen(Narrow(character))).append(Widen(kNoticeEnd));
  return notice;
}

}  // namespace

std::optional<std::wstring> UnkeptCharacterNotice(std::wstring_view text) {
  if (NarrowStrictly(text)) return std::nullopt;
  for (std::size_t i = 0; i < text.size();) {
    const std::wstring_view character = text.substr(i, CharacterWidth(text, i));
    i += character.size();
    if (character.size() == 1 && IsHighSurrogate(character[0])) continue;
    if (!NarrowStrictly(character)) return Notice(character);
  }
  return std::nullopt;
}

}  // namespace zt

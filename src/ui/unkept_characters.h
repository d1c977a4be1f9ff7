// Characters of the box that the tail file cannot keep. The file, like every
// text at the host boundary, is GBK: a character GBK lacks (an emoji, Korean)
// is stored as '?' or a look-alike, while the box goes on showing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zt {

// The notice for a text holding such a character: the first of them, itself
// and by its code point, and what is stored in its place; nullopt when GBK keeps every
// character. A high surrogate without its other half waits for it: a typed
// emoji sends each half in a message of its own.
std::optional<std::wstring> UnkeptCharacterNotice(std::wstring_view text);

}  // namespace zt

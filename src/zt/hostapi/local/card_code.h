// The force_send attribute of a card message's text code. Free of windows.h.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// The code with "force_send=true," or "force_send=false," inserted directly
// before the "val=" of its first ",val=". A code whose last character is not
// "]" (a trail byte 0x5D is none), or that holds no ",val=", comes back
// unchanged.
std::string InsertForceSend(std::string_view code, bool forceSend);

}  // namespace zt

// The record the host hands the outgoing-message hook.
#pragma once

#include "zt/text/literal_charset.h"

namespace zt {

// The host's record for one outgoing message: four text pointers, the fourth
// being the body. Owned by the host, valid during the call.
struct PluginMessage {
  const char* text1 = nullptr;
  const char* text2 = nullptr;
  const char* text3 = nullptr;
  const char* body = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(PluginMessage) == 16, "host layout is four pointers");

}  // namespace zt

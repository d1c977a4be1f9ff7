// The plug-in's six exports, as the host calls them. The exported names
// (_AppStart, ..., and 初始化 in GBK) are given by res/exports.def.in; the C
// names here are what that file maps them to.
#pragma once

#include <cstdint>

namespace zt {

// The host's record for one outgoing message: four text pointers, the fourth
// being the body. Owned by the host, valid during the call.
struct PluginMessage {
  const char* text1;
  const char* text2;
  const char* text3;
  const char* body;
};
static_assert(sizeof(void*) != 4 || sizeof(PluginMessage) == 16, "host layout is four pointers");

}  // namespace zt

extern "C" {
// 初始化: registers the plug-in; returns the registration JSON, valid until the
// next call or unload.
const char* __stdcall ZtInitialize(const char* apiTable, const char* pluginKey);
int32_t ZtAppStart();
int32_t ZtAppEnd();
int32_t ZtAppUnload();
int32_t ZtControlPanel();
// Returns the body to send, valid until the next call or unload; may be null.
const char* __stdcall ZtOnPluginMessage(const zt::PluginMessage* message);
}

// The plug-in's six exports, as the host calls them. The exported names
// (_AppStart, ..., and 初始化 in GBK), their ordinals and arguments are the
// entry points' table (zt/contract/entry_points.h), from which zt_add_plugin
// maps them to the C functions here. A plug-in on the SDK that declares
// itself (sdk/plugin.h) gets them written; one that defines them itself
// writes them by hand.
#pragma once

#include <cstdint>

#include "zt/contract/plugin_message.h"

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

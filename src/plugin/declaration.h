// This plug-in as it declares itself to the SDK: the identity and the
// permissions its record gives, and the work its composition root puts
// behind the entry points. Free of the platform, so the record's test runs
// natively.
#pragma once

#include "zt/sdk/plugin_declaration.h"

namespace zt {

// What the plug-in does at its entry points; _AppEnd and _AppUnload do
// nothing.
struct EntryWork {
  Plugin::Handler start;                   // _AppStart
  Plugin::Handler settings;                // _ControlPanel
  Plugin::NullableMessageHandler message;  // _OnPluginMessage
};

// Named by the build (plugin/maker.h), by 岚舟, version 1.0, described as
// the maker's official group, asking for every permission with one reason.
Plugin TailPlugin(EntryWork work);

}  // namespace zt

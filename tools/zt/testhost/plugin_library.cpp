#include "zt/testhost/plugin_library.h"

#include "zt/services/module_path.h"

namespace zt::testkit {

const char* const kInitializeExport = "初始化";

namespace {

using InitializeFn = const char*(__stdcall*)(const char*, const char*);
using NoArgsFn = int32_t(__stdcall*)();
using MessageFn = const char*(__stdcall*)(const Message*);

// GetProcAddress gives every export one type; the cast through void (*)()
// says that the export's own type is known here.
template <typename Fn>
Fn Typed(FARPROC address) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

std::string BesideProgram(const std::string& name) { return zt::ProgramDirectory() + "\\" + name; }

std::string PluginPath() { return BesideProgram(ZT_PLUGIN_NAME ".dll"); }

PluginLibrary::PluginLibrary(const std::string& path) : module_(LoadLibraryA(path.c_str())) {
  if (!module_.Valid()) loadError_ = GetLastError();
}

void PluginLibrary::Unload() { module_.Reset(); }

FARPROC PluginLibrary::Export(const char* name) const {
  return module_.Valid() ? GetProcAddress(module_.Get(), name) : nullptr;
}

bool PluginLibrary::HasAllExports() const {
  for (const char* name : {kInitializeExport, "_AppStart", "_AppEnd", "_AppUnload", "_ControlPanel",
                           "_OnPluginMessage"}) {
    if (!Export(name)) return false;
  }
  return true;
}

const char* PluginLibrary::Initialize(const char* apiTable, const char* pluginKey) const {
  auto fn = Typed<InitializeFn>(Export(kInitializeExport));
  return fn ? fn(apiTable, pluginKey) : nullptr;
}

int32_t PluginLibrary::CallNoArgs(const char* name) const {
  auto fn = Typed<NoArgsFn>(Export(name));
  return fn ? fn() : -1;
}

int32_t PluginLibrary::AppStart() const { return CallNoArgs("_AppStart"); }
int32_t PluginLibrary::AppEnd() const { return CallNoArgs("_AppEnd"); }
int32_t PluginLibrary::AppUnload() const { return CallNoArgs("_AppUnload"); }
int32_t PluginLibrary::ControlPanel() const { return CallNoArgs("_ControlPanel"); }

const char* PluginLibrary::OnPluginMessage(const Message* message) const {
  auto fn = Typed<MessageFn>(Export("_OnPluginMessage"));
  return fn ? fn(message) : nullptr;
}

}  // namespace zt::testkit

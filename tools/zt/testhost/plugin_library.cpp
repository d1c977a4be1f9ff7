#include "zt/testhost/plugin_library.h"

#include "zt/services/module_path.h"

namespace zt::testkit {

namespace {

using InitializeFn = const char*(__stdcall*)(const char*, const char*);
using NoArgsFn = int32_t(__stdcall*)();
using MessageFn = const char*(__stdcall*)(const PluginMessage*);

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
  for (const EntryPointRow& row : kEntryPoints) {
    if (!Export(row.entry)) return false;
  }
  return true;
}

const char* PluginLibrary::Initialize(const char* apiTable, const char* pluginKey) const {
  auto fn = Typed<InitializeFn>(Export(EntryPoint::kInitialize));
  return fn ? fn(apiTable, pluginKey) : nullptr;
}

int32_t PluginLibrary::CallNoArgs(EntryPoint entry) const {
  auto fn = Typed<NoArgsFn>(Export(entry));
  return fn ? fn() : -1;
}

int32_t PluginLibrary::AppStart() const { return CallNoArgs(EntryPoint::kAppStart); }
int32_t PluginLibrary::AppEnd() const { return CallNoArgs(EntryPoint::kAppEnd); }
int32_t PluginLibrary::AppUnload() const { return CallNoArgs(EntryPoint::kAppUnload); }
int32_t PluginLibrary::ControlPanel() const { return CallNoArgs(EntryPoint::kControlPanel); }

const char* PluginLibrary::OnPluginMessage(const PluginMessage* message) const {
  auto fn = Typed<MessageFn>(Export(EntryPoint::kOnPluginMessage));
  return fn ? fn(message) : nullptr;
}

}  // namespace zt::testkit

#include "hostcore/load_failure.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "zt/services/code_page.h"
#include "zt/services/module_path.h"
#include "zt/services/scoped_win.h"
#include "zt/text/path_split.h"
#include "zt/text/text.h"

namespace zt::hostcore {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The system's words, without the trailing dot and line break.
std::string SystemMessage(DWORD error) {
  wchar_t* allocated = nullptr;
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
  const zt::LocalMemory<wchar_t> buffer(allocated);
  std::wstring message(buffer.Valid() ? buffer.Get() : L"", n);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return zt::Narrow(message);
}

// The libraries a DLL's import directory names, read from the file mapped
// as an image without running or resolving anything; nullopt when it is
// not found where the loader looks for a plug-in's imports (beside the
// program, in the system's folders, the current one or on PATH). `file` is
// a path or a library's bare name.
std::optional<std::vector<std::string>> Imports(const std::wstring& file) {
  const zt::Library mapped(LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!mapped.Valid()) return std::nullopt;
  std::vector<std::string> names;
  // The handle of a module mapped so carries flags in its low bits.
  auto base = reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(mapped.Get()) &
                                                     ~static_cast<uintptr_t>(3));
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (nt->Signature == IMAGE_NT_SIGNATURE && directory.VirtualAddress != 0) {
    for (auto d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         d->Name != 0; ++d) {
      names.emplace_back(reinterpret_cast<const char*>(base + d->Name));
    }
  }
  return names;
}

std::string Folded(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// Each library the loader does not find among `imports` and theirs, as
// "a.dll, which imports b.dll"; a library already loaded or already seen is
// not looked into again.
void Missing(const std::vector<std::string>& imports, const std::string& via,
             std::set<std::string>& seen, std::vector<std::string>& missing) {
  for (const std::string& library : imports) {
    if (!seen.insert(Folded(library)).second || GetModuleHandleA(library.c_str())) continue;
    const std::string chain = via.empty() ? library : via + ", which imports " + library;
    if (std::optional<std::vector<std::string>> theirs = Imports(zt::Widen(library))) {
      Missing(*theirs, chain, seen, missing);
    } else {
      missing.push_back(chain);
    }
  }
}

}  // namespace

std::string LoadFailure(const std::string& path, unsigned long error) {
  const DWORD attributes = GetFileAttributesW(zt::Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return "no plug-in file " + Quoted(path);
  }
  // The system's texts name the file as %1.
  std::string why =
      zt::text::ReplaceAll(SystemMessage(error), "%1", Quoted(zt::text::FileName(path)));
  std::string said =
      "cannot load " + Quoted(path) + ": " + why + " (error " + std::to_string(error) + ")";
  if (error != ERROR_MOD_NOT_FOUND) return said;
  std::set<std::string> seen;
  std::vector<std::string> missing;
  Missing(Imports(zt::Widen(path)).value_or(std::vector<std::string>()), "", seen, missing);
  std::string named;
  for (const std::string& chain : missing) named += (named.empty() ? "" : "; ") + chain;
  const std::string where =
      "beside the program (" + zt::ProgramDirectory() + "), in the system's folders or on PATH";
  if (named.empty()) {
    return said + ": the file is there, but a library it needs is not found " + where +
           "; put it there, or link it statically";
  }
  return said + ": the file is there, but it imports " + named + ", not found " + where +
         "; put it there, or link it statically";
}

}  // namespace zt::hostcore

// The registration record a declaration stands for, free of the platform:
// the SDK's 初始化 renders it with the exports' addresses and the platform's
// conversions, and a test can render it natively.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zt/contract/entry_points.h"
#include "zt/sdk/plugin_declaration.h"

namespace zt {

// Where the entry points are, as the record gives them: 32-bit signed, 0
// for none.
class EntryAddresses {
 public:
  int32_t& operator[](EntryPoint entry) { return at_[static_cast<std::size_t>(entry)]; }
  int32_t operator[](EntryPoint entry) const { return at_[static_cast<std::size_t>(entry)]; }

 private:
  std::array<int32_t, std::size(kEntryPoints)> at_{};
};

// How a declaration written in UTF-8 reaches the host's GBK; not used for a
// declaration in GBK.
struct Utf8Conversions {
  // nullopt for a character GBK lacks or bytes that are not UTF-8.
  std::optional<std::string> (*toGbk)(std::string_view utf8);
  // For a log line: '?' stands for what GBK lacks.
  std::string (*shown)(std::string_view utf8);
};

// The record, or why there is none.
struct PluginRecord {
  std::string record;                 // empty when refused
  std::vector<std::string> refusals;  // the lines to log, in order
};

// Renews PluginName and the fault report (Set_appname), then renders the
// identity, the entry points (the settings and the hook only when declared)
// and the permissions. A name the host lacks, or a text that does not
// convert, refuses the record.
PluginRecord RenderPluginRecord(const Plugin& plugin, const EntryAddresses& entries,
                                const Utf8Conversions& utf8);

}  // namespace zt

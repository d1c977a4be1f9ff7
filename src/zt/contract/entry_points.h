// The plug-in's six entry points as the host knows them, in one table: the
// name the host looks each export up by, its ordinal, the C function the
// module definition maps it to (zt/contract/exports.h), the words of stack it
// takes (standard call), and the record key that announces its address. The
// SDK's exports, the module definition, the test host and the registration
// check all come from it. zt_add_plugin writes the module definition from the
// rows below, so each row stays on one line in the form it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "zt/contract/plugin_info_builder.h"

namespace zt {

// On one line, as zt_add_plugin counts the rows against it.
// clang-format off
enum class EntryPoint { kAppEnd, kAppStart, kAppUnload, kControlPanel, kOnPluginMessage, kInitialize };
// clang-format on

struct EntryPointRow {
  EntryPoint entry;
  // As the host looks it up: 初始化 as its GBK bytes, whatever the compiler's
  // charset.
  const char* exportName;
  int ordinal;
  const char* function;
  int argumentWords;
  // The record's field for its address; none for 初始化, which the host
  // finds by name.
  int32_t PluginInfoBuilder::Addresses::*address;
};

// In the order of the enumeration, which is the ordinals' and the names'
// byte order, as the host's export table lists them.
// clang-format off
inline constexpr EntryPointRow kEntryPoints[] = {
    {EntryPoint::kAppEnd, "_AppEnd", 1, "ZtAppEnd", 0, &PluginInfoBuilder::Addresses::banproaddres},
    {EntryPoint::kAppStart, "_AppStart", 2, "ZtAppStart", 0, &PluginInfoBuilder::Addresses::useproaddres},
    {EntryPoint::kAppUnload, "_AppUnload", 3, "ZtAppUnload", 0, &PluginInfoBuilder::Addresses::unitproaddres},
    {EntryPoint::kControlPanel, "_ControlPanel", 4, "ZtControlPanel", 0, &PluginInfoBuilder::Addresses::setproaddres},
    {EntryPoint::kOnPluginMessage, "_OnPluginMessage", 5, "ZtOnPluginMessage", 1, &PluginInfoBuilder::Addresses::PmDealFunc},
    {EntryPoint::kInitialize, "\xB3\xF5\xCA\xBC\xBB\xAF", 6, "ZtInitialize", 2, nullptr},
};
// clang-format on

constexpr const EntryPointRow& Row(EntryPoint entry) {
  return kEntryPoints[static_cast<std::size_t>(entry)];
}

constexpr bool RowsFollowTheEnumeration() {
  for (std::size_t i = 0; i < std::size(kEntryPoints); ++i) {
    if (static_cast<std::size_t>(kEntryPoints[i].entry) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheEnumeration(), "kEntryPoints is indexed by EntryPoint");

constexpr const char* ExportName(EntryPoint entry) { return Row(entry).exportName; }

// The record key announcing `entry`'s address; "" for 初始化.
constexpr const char* RecordKey(EntryPoint entry) {
  for (const auto& key : PluginInfoBuilder::kAddressKeys) {
    if (Row(entry).address && key.field == Row(entry).address) return key.name;
  }
  return "";
}

// The entry the record key announces; none for any other key.
constexpr const EntryPointRow* AnnouncedBy(std::string_view key) {
  for (const auto& row : kEntryPoints) {
    if (key == RecordKey(row.entry) && row.address) return &row;
  }
  return nullptr;
}

}  // namespace zt

#include "zt/contract/plugin_info_builder.h"

#include "zt/contract/permission_table.h"
#include "zt/runtime/checked_list.h"
#include "zt/runtime/fatal_fault.h"
#include "zt/runtime/plugin_name.h"
#include "zt/text/json_escape.h"

namespace zt {

const char* const PluginInfoBuilder::kSdkVersion = ZT_RECORD_SDK_VERSION;

namespace {

// The site of the permission list's guard, with the index as detail.
constexpr int32_t kSitePermissionNames = 114;

}  // namespace

void PluginInfoBuilder::CleanName(std::string& name) {
  constexpr std::string_view kRemoved = "/\\:*?\"<>|'\r\n";
  std::string cleaned;
  cleaned.reserve(name.size());
  // One walk: a lead byte without its trail byte goes too, since dropping a
  // character after it could pair it with the next byte and free a trail byte
  // "|" or "\\" as a character of its own.
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t w = text::CharWidth(name, i);
    const bool removed = w == 1 && (kRemoved.find(name[i]) != std::string_view::npos ||
                                    text::IsLoneLeadByte(name, i));
    if (!removed) cleaned.append(name, i, w);
    i += w;
  }
  name = std::move(cleaned);
}

std::string PluginInfoBuilder::EscapeText(std::string_view value) {
  return text::JsonEscape(value);
}

void PluginInfoBuilder::Set_appname(std::string_view name) {
  std::string cleaned(name);
  CleanName(cleaned);
  if (cleaned.empty()) {
    PluginName.reset();
  } else {
    PluginName = std::move(cleaned);
  }
  KeepReportName(PluginName ? std::string_view(*PluginName) : std::string_view());
  InstallFaultHandler(&RuntimeErrorHandler);
}

void PluginInfoBuilder::AddPermission(int32_t index, std::string_view reason) {
  if (index < 1 || index > kPermissionCount) return;
  std::string r = text::Trim(EscapeText(reason));
  if (r.empty()) return;
  needApiList_.Append("\"", CheckedEntry(kPermissionNames, index, kSitePermissionNames),
                      "\":{\"desc\":\"", r, "\"},");
}

void PluginInfoBuilder::AddPermissions(const std::vector<int32_t>& indices,
                                       std::string_view reason) {
  for (int32_t index : indices) AddPermission(index, reason);
}

PermissionsAdded PluginInfoBuilder::AddPermissions(std::initializer_list<std::string_view> names,
                                                   std::string_view reason) {
  PermissionsAdded added;
  std::vector<int32_t> indices;
  for (std::string_view name : names) {
    if (std::optional<int32_t> index = PermissionIndex(name)) {
      indices.push_back(*index);
    } else {
      added.unknown.emplace_back(name);
    }
  }
  if (added) AddPermissions(indices, reason);
  return added;
}

std::optional<int32_t> PluginInfoBuilder::PermissionIndex(std::string_view name) {
  for (int32_t i = 0; i < kPermissionCount; ++i) {
    if (name == kPermissionNames[i]) return i + 1;
  }
  return std::nullopt;
}

void PluginInfoBuilder::RequestAllPermissions(std::string_view reason) {
  for (int32_t i = 1; i <= kPermissionCount; ++i) AddPermission(i, reason);
}

std::string PluginInfoBuilder::Render() const {
  text::TextBuilder json;
  // CleanName has taken quotes, backslashes and line breaks out of the name,
  // but not tabs or a lone lead byte.
  json.Append("{\"sdkv\":\"", kSdkVersion, "\",\"appname\":\"",
              text::JsonEscape(PluginName.value_or(std::string())), "\"");
  for (const auto& key : kTextKeys) json.Append(",\"", key.name, "\":\"", texts_.*key.field, "\"");
  for (const auto& key : kAddressKeys) {
    json.Append(",\"", key.name, "\":", text::ToText(addresses_.*key.field));
  }
  std::string members = needApiList_.Take();
  if (!members.empty() && members.back() == ',') members.pop_back();
  json.Append(",\"data\":{\"needapilist\":{", members, "}}}");
  return json.Take();
}

}  // namespace zt

#include "zt/sdk/plugin_record.h"

#include <iterator>

#include "zt/contract/nearest_permission.h"
#include "zt/contract/plugin_info_builder.h"

namespace zt {
namespace {

// The SDK's own reports (an escaped exception, a misspelt permission, a host
// function that took other words than it was given) go to the host's log: a
// host that refuses calls not asked for would drop them.
constexpr Permission kReportsPermission = Permission::输出日志;
constexpr char kReportsReason[] = "插件开发包用它把插件的错误报告写进框架日志";

// The builder's setter of each HostEntry's key, in the enumeration's order.
constexpr void (PluginInfoBuilder::*kAnnouncedKeys[])(int32_t) = {
    &PluginInfoBuilder::Set_friendmsaddres,  &PluginInfoBuilder::Set_groupmsaddres,
    &PluginInfoBuilder::Set_eventmsaddres,   &PluginInfoBuilder::Set_ChannelFunc,
    &PluginInfoBuilder::Set_getticketaddres, &PluginInfoBuilder::Set_getvefcodeaddres};
static_assert(std::size(kAnnouncedKeys) == kHostEntryCount);

// The address the record gives `entry`: the settings and the hook only when
// declared, so the host offers no settings and passes messages by.
int32_t RecordedAddress(const Plugin& plugin, EntryPoint entry, const EntryAddresses& entries) {
  if (entry == EntryPoint::kControlPanel && !plugin.Entries().settings) return 0;
  if (entry == EntryPoint::kOnPluginMessage && !plugin.HasHook()) return 0;
  return entries[entry];
}

class Rendering {
 public:
  Rendering(const Plugin& plugin, const Utf8Conversions& utf8) : plugin_(plugin), utf8_(utf8) {}

  // A text of the declaration as the host reads it: GBK as written, or
  // converted from UTF-8; nullopt when it does not convert.
  std::optional<std::string> HostText(const std::string& text) const {
    if (plugin_.Literals() == LiteralCharset::kGbk) return text;
    return utf8_.toGbk(text);
  }

  // A text the host cannot take as it is, for a log line.
  std::string Shown(const std::string& text) const {
    if (plugin_.Literals() == LiteralCharset::kGbk) return text;
    return utf8_.shown(text);
  }

  // The identity set on the builder; false, refused, for a text that does
  // not convert to GBK.
  bool SetIdentity(PluginInfoBuilder& builder, std::vector<std::string>& refusals) const {
    const std::optional<std::string> name = HostText(plugin_.Name());
    const std::optional<std::string> author = HostText(plugin_.Author());
    const std::optional<std::string> version = HostText(plugin_.Version());
    const std::optional<std::string> description = HostText(plugin_.Description());
    if (!name || !author || !version || !description) {
      refusals.push_back(
          "插件的名称、作者、版本或说明含有 GBK 没有的字符或不是 UTF-8。插件没有注册。");
      return false;
    }
    builder.Set_appname(*name);
    builder.Set_author(*author);
    builder.Set_appv(*version);
    builder.Set_describe(*description);
    return true;
  }

  // Whether the declaration asks for `permission`, as a name or as itself.
  bool Asks(Permission permission) const {
    for (const Plugin::PermissionRequest& request : plugin_.Requests()) {
      for (Permission asked : request.permissions) {
        if (asked == permission) return true;
      }
      for (const std::string& name : request.names) {
        const std::optional<std::string> hostName = HostText(name);
        if (hostName &&
            PluginInfoBuilder::PermissionIndex(*hostName) == static_cast<int32_t>(permission)) {
          return true;
        }
      }
    }
    return false;
  }

  // Adds the declared permissions; false, with each name the host lacks
  // refused beside the nearest one it has, when a name is not the host's.
  bool AddPermissions(PluginInfoBuilder& builder, std::vector<std::string>& refusals) const {
    bool known = true;
    for (const Plugin::PermissionRequest& request : plugin_.Requests()) {
      std::vector<int32_t> indices;
      indices.reserve(request.permissions.size() + request.names.size());
      for (Permission permission : request.permissions) {
        indices.push_back(static_cast<int32_t>(permission));
      }
      for (const std::string& name : request.names) {
        const std::optional<std::string> hostName = HostText(name);
        const std::optional<int32_t> index =
            hostName ? PluginInfoBuilder::PermissionIndex(*hostName) : std::nullopt;
        if (index) {
          indices.push_back(*index);
          continue;
        }
        const std::string shown = Shown(name);
        refusals.push_back("权限名“" + shown + "”不在框架的权限表中，是不是“" +
                           NearestPermission(shown) + "”？插件没有注册。");
        known = false;
      }
      const std::optional<std::string> reason = HostText(request.reason);
      if (!reason) {
        refusals.push_back("权限理由“" + Shown(request.reason) +
                           "”含有 GBK 没有的字符或不是 UTF-8。插件没有注册。");
        known = false;
      }
      if (known) builder.AddPermissions(indices, *reason);
    }
    if (known && !Asks(kReportsPermission)) {
      builder.AddPermission(static_cast<int32_t>(kReportsPermission), kReportsReason);
    }
    return known;
  }

 private:
  const Plugin& plugin_;
  const Utf8Conversions& utf8_;
};

}  // namespace

PluginRecord RenderPluginRecord(const Plugin& plugin, const EntryAddresses& entries,
                                const Utf8Conversions& utf8) {
  const Rendering rendering(plugin, utf8);
  PluginRecord rendered;
  PluginInfoBuilder builder;
  if (!rendering.SetIdentity(builder, rendered.refusals) ||
      !rendering.AddPermissions(builder, rendered.refusals)) {
    return rendered;
  }
  for (const EntryPointRow& row : kEntryPoints) {
    if (row.address) builder.SetAddress(row.address, RecordedAddress(plugin, row.entry, entries));
  }
  for (std::size_t entry = 0; entry < kHostEntryCount; ++entry) {
    (builder.*kAnnouncedKeys[entry])(plugin.Announced()[entry]);
  }
  rendered.record = builder.Render();
  return rendered;
}

}  // namespace zt

// Collects the plug-in's identity, entry-point addresses and permission
// requests, and renders the registration JSON in the host's key order.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace zt {

// A routine's entry address as the record's integer keys hold it: the 32-bit
// address read as a signed number.
template <typename Routine>
int32_t EntryAddress(Routine* routine) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(routine));
}

// What AddPermissions by name did: true when every name was the host's and
// all were added; false, adding none, when `unknown` lists names (in the
// order given) the host's list does not hold.
struct PermissionsAdded {
  std::vector<std::string> unknown;
  explicit operator bool() const { return unknown.empty(); }
};

class PluginInfoBuilder {
 public:
  static constexpr int32_t kTextCount = 3;
  static constexpr int32_t kIntCount = 11;
  // Text keys first, then integer keys: text value k belongs to key k,
  // integer value k to key kTextCount + k (1-based).
  static const std::array<const char*, kTextCount + kIntCount> kKeyNames;

  PluginInfoBuilder Copy() const { return *this; }

  // Removes / \ : * ? " < > | ' CR LF, character-wise, and lead bytes
  // without their trail byte.
  static void CleanName(std::string& name);
  // The text as the inside of a JSON string (text::JsonEscape).
  static std::string EscapeText(std::string_view value);

  // Stores the cleaned name as PluginName, keeps it for the fault report and
  // installs the plug-in's report; the builder itself does not change.
  void Set_appname(std::string_view name);
  void Set_author(std::string_view value) { SetText(1, value); }
  void Set_appv(std::string_view value) { SetText(2, value); }
  void Set_describe(std::string_view value) { SetText(3, value); }

  void Set_getticketaddres(int32_t address) { SetInt(1, address); }
  void Set_getvefcodeaddres(int32_t address) { SetInt(2, address); }
  void Set_useproaddres(int32_t address) { SetInt(3, address); }
  void Set_banproaddres(int32_t address) { SetInt(4, address); }
  void Set_unitproaddres(int32_t address) { SetInt(5, address); }
  void Set_setproaddres(int32_t address) { SetInt(6, address); }
  void Set_friendmsaddres(int32_t address) { SetInt(7, address); }
  void Set_groupmsaddres(int32_t address) { SetInt(8, address); }
  void Set_ChannelFunc(int32_t address) { SetInt(9, address); }
  void Set_eventmsaddres(int32_t address) { SetInt(10, address); }
  void Set_PmDealFunc(int32_t address) { SetInt(11, address); }

  // Appends the request for permission `index` (1-based, see
  // kPermissionNames). An index out of range, or a reason that is empty
  // once escaped and trimmed, adds nothing.
  void AddPermission(int32_t index, std::string_view reason);
  void AddPermissions(const std::vector<int32_t>& indices, std::string_view reason);
  // The same by the host APIs' names (GBK, as in kPermissionNames). A name
  // the host's list does not hold is the caller's error: nothing is added
  // and the answer, false, lists the names it lacks.
  [[nodiscard]] PermissionsAdded AddPermissions(std::initializer_list<std::string_view> names,
                                                std::string_view reason);
  // The 1-based position of the permission `name`; none for a name the
  // host's list does not hold.
  static std::optional<int32_t> PermissionIndex(std::string_view name);
  void RequestAllPermissions(std::string_view reason);

  std::string Render() const;

 private:
  void SetText(int32_t k, std::string_view value);
  void SetInt(int32_t k, int32_t value);

  std::array<int32_t, kIntCount> intValues_{};
  std::array<std::string, kTextCount> textValues_;
  text::TextBuilder needApiList_;
};

}  // namespace zt

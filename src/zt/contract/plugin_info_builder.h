// Collects the plug-in's identity, entry-point addresses and permission
// requests, and renders the registration JSON in the host's key order.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zt/text/text.h"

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
  // The values the record holds after "appname", each field named as its key.
  struct Texts {
    std::string author, appv, describe;
  };
  struct Addresses {
    int32_t getticketaddres = 0, getvefcodeaddres = 0, useproaddres = 0, banproaddres = 0,
            unitproaddres = 0, setproaddres = 0, friendmsaddres = 0, groupmsaddres = 0,
            ChannelFunc = 0, eventmsaddres = 0, PmDealFunc = 0;
  };
  template <typename Field>
  struct Key {
    const char* name;
    Field field;
  };
  // The keys in the host's order, each with its field: the texts first, then
  // the entry addresses.
  static constexpr Key<std::string Texts::*> kTextKeys[] = {
      {"author", &Texts::author}, {"appv", &Texts::appv}, {"describe", &Texts::describe}};
  static constexpr Key<int32_t Addresses::*> kAddressKeys[] = {
      {"getticketaddres", &Addresses::getticketaddres},
      {"getvefcodeaddres", &Addresses::getvefcodeaddres},
      {"useproaddres", &Addresses::useproaddres},
      {"banproaddres", &Addresses::banproaddres},
      {"unitproaddres", &Addresses::unitproaddres},
      {"setproaddres", &Addresses::setproaddres},
      {"friendmsaddres", &Addresses::friendmsaddres},
      {"groupmsaddres", &Addresses::groupmsaddres},
      {"ChannelFunc", &Addresses::ChannelFunc},
      {"eventmsaddres", &Addresses::eventmsaddres},
      {"PmDealFunc", &Addresses::PmDealFunc},
  };
  static constexpr int32_t kTextCount = static_cast<int32_t>(std::size(kTextKeys));
  static constexpr int32_t kIntCount = static_cast<int32_t>(std::size(kAddressKeys));
  // The keys' names alone, in the same order.
  static constexpr std::array<const char*, kTextCount + kIntCount> kKeyNames = [] {
    std::array<const char*, kTextCount + kIntCount> names{};
    for (int32_t k = 0; k < kTextCount; ++k) names[k] = kTextKeys[k].name;
    for (int32_t k = 0; k < kIntCount; ++k) names[kTextCount + k] = kAddressKeys[k].name;
    return names;
  }();

  // The version text every record gives under "sdkv", fixed by the host
  // contract.
  static const char* const kSdkVersion;

  PluginInfoBuilder Copy() const { return *this; }

  // Removes / \ : * ? " < > | ' CR LF, character-wise, and lead bytes
  // without their trail byte.
  static void CleanName(std::string& name);
  // The text as the inside of a JSON string (text::JsonEscape).
  static std::string EscapeText(std::string_view value);

  // Stores the cleaned name as PluginName, keeps it for the fault report and
  // installs the plug-in's report; the builder itself does not change.
  void Set_appname(std::string_view name);
  // The identity texts, escaped, and the entry addresses, each into its
  // key's field.
  void Set_author(std::string_view value) { texts_.author = EscapeText(value); }
  void Set_appv(std::string_view value) { texts_.appv = EscapeText(value); }
  void Set_describe(std::string_view value) { texts_.describe = EscapeText(value); }

  void Set_getticketaddres(int32_t address) { addresses_.getticketaddres = address; }
  void Set_getvefcodeaddres(int32_t address) { addresses_.getvefcodeaddres = address; }
  void Set_useproaddres(int32_t address) { addresses_.useproaddres = address; }
  void Set_banproaddres(int32_t address) { addresses_.banproaddres = address; }
  void Set_unitproaddres(int32_t address) { addresses_.unitproaddres = address; }
  void Set_setproaddres(int32_t address) { addresses_.setproaddres = address; }
  void Set_friendmsaddres(int32_t address) { addresses_.friendmsaddres = address; }
  void Set_groupmsaddres(int32_t address) { addresses_.groupmsaddres = address; }
  void Set_ChannelFunc(int32_t address) { addresses_.ChannelFunc = address; }
  void Set_eventmsaddres(int32_t address) { addresses_.eventmsaddres = address; }
  void Set_PmDealFunc(int32_t address) { addresses_.PmDealFunc = address; }
  // The same by the key's field, as kAddressKeys and the entry points'
  // table name it.
  void SetAddress(int32_t Addresses::*field, int32_t address) { addresses_.*field = address; }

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
  Texts texts_;
  Addresses addresses_;
  text::TextBuilder needApiList_;
};

}  // namespace zt

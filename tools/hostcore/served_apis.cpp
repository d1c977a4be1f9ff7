/*
 * Answers questions about host APIs from the client's catalogue and the host's permission list.
 * The served APIs are the catalogue entries that have a host function, copied once into a table
 * that the lookups by name search from front to back. What a kind of argument or result means is
 * left to the descriptions in zt.
 */
#include "hostcore/served_apis.h"

#include <algorithm>

#include "zt/contract/permission_table.h"
#include "zt/text/nearest_name.h"

namespace zt::hostcore {
namespace {

// Every operation that calls a host API, with what the registry says its
// host function receives; the others (the voice transcoders and 框架重启)
// have nothing to serve.
std::vector<ServedApi> Build() {
  std::vector<ServedApi> apis;
  for (const zt::CatalogueEntry& entry : zt::kCatalogue) {
    if (entry.hostApi) apis.push_back({entry.name, {entry.begin(), entry.end()}, entry.hostResult});
  }
  return apis;
}

}  // namespace

int Words(HostKind kind) { return zt::WordsOf(kind); }

const std::vector<ServedApi>& ServedApis() {
  // Built at the first call and never changed, so the pointers FindServedApi gives out stay valid
  // until the process shuts down.
  static const std::vector<ServedApi> apis = Build();
  return apis;
}

bool IsKnownApi(std::string_view name) {
  return std::any_of(std::begin(zt::kCatalogue), std::end(zt::kCatalogue),
                     [name](const zt::CatalogueEntry& e) { return name == e.name; }) ||
         NeedsPermission(name);
}

bool NeedsPermission(std::string_view name) {
  const auto& permissions = zt::kPermissionNames;
  return std::any_of(permissions.begin(), permissions.end(),
                     [name](const char* permission) { return name == permission; });
}

// False for a name the catalogue does not hold, as well as for a fixed list.
bool ListInferred(std::string_view name) {
  return std::any_of(std::begin(zt::kCatalogue), std::end(zt::kCatalogue),
                     [name](const zt::CatalogueEntry& e) { return e.inferred && name == e.name; });
}

const ServedApi* FindServedApi(std::string_view name) {
  for (const auto& api : ServedApis()) {
    if (api.name == name) return &api;
  }
  return nullptr;
}

std::string NearestServedApi(std::string_view name) {
  // These views point into the names of the static table, so nothing is copied.
  std::vector<std::string_view> names;
  for (const auto& api : ServedApis()) names.push_back(api.name);
  return zt::text::NearestName(name, names);
}

int WordCount(const ServedApi& api) {
  // Starts at 1 for the key, which `args` leaves out: arguments of 1 and 2 words make 4 in all.
  int words = 1;
  for (HostKind kind : api.args) words += Words(kind);
  return words;
}

// An empty result means accepted: 1 and 64 pass, while 0, 65 and a count that was no number get
// the message.
std::optional<std::string> HostWordsRefused(std::optional<long long> words,
                                            const std::string& given) {
  if (words && *words >= 1 && *words <= kMostHostWords) return std::nullopt;
  return "a host function takes from 1 word (the key) to " + std::to_string(kMostHostWords) +
         " words, not " + given;
}

const char* KindName(HostKind kind) { return zt::Describe(kind).name; }

const char* KindName(HostResult kind) { return zt::Describe(kind).name; }

bool NumberFits(HostResult kind, long long value) {
  const zt::HostResultDescription& d = zt::Describe(kind);
  // Kinds without a number refuse every value before the bounds, both inclusive, are looked at.
  return d.number && value >= d.low && value <= d.high;
}

std::string AcceptedValues(HostResult kind) { return zt::Describe(kind).accepts; }

}  // namespace zt::hostcore

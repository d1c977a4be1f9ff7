#include "served_apis.h"

#include <algorithm>
#include <cstdint>

#include "zt/contract/permission_table.h"
#include "zt/text/nearest_name.h"

namespace zt::hostcore {
namespace {

using A = ArgKind;
using R = ResultKind;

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

int Words(ArgKind kind) { return zt::WordsOf(kind); }

const std::vector<ServedApi>& ServedApis() {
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
  std::vector<std::string_view> names;
  for (const auto& api : ServedApis()) names.push_back(api.name);
  return zt::text::NearestName(name, names);
}

int WordCount(const ServedApi& api) {
  int words = 1;
  for (ArgKind kind : api.args) words += Words(kind);
  return words;
}

const char* KindName(ArgKind kind) {
  switch (kind) {
    case A::Text:
      return "text";
    case A::Int32:
      return "int32";
    case A::Int64:
      return "int64";
    case A::Flag:
      return "flag";
    case A::Real:
      return "real";
    case A::Int32Address:
      return "&int32";
    case A::Int64Address:
      return "&int64";
    case A::TextCell:
      return "&text";
    case A::BytesCell:
      return "&bytes";
    case A::ArrayCell:
      return "&array";
    case A::RecordAddress:
      return "&record";
    case A::Bytes:
      return "bytes";
    case A::Routine:
      return "routine";
  }
  return "?";
}

const char* KindName(ResultKind kind) {
  switch (kind) {
    case R::Text:
      return "text";
    case R::Int32:
      return "int32";
    case R::Int64:
      return "int64";
    case R::Flag:
      return "flag";
    case R::None:
      return "none";
  }
  return "?";
}

bool NumberFits(ResultKind kind, long long value) {
  switch (kind) {
    case R::Int32:
      return value >= INT32_MIN && value <= INT32_MAX;
    case R::Int64:
      return true;
    case R::Flag:
      return value == 0 || value == 1;
    case R::Text:
    case R::None:
      break;
  }
  return false;
}

std::string AcceptedValues(ResultKind kind) {
  switch (kind) {
    case R::Text:
      return "any text";
    case R::Int32:
      return "a whole number from -2147483648 to 2147483647";
    case R::Int64:
      return "a whole number from -9223372036854775808 to 9223372036854775807";
    case R::Flag:
      return "true, false, 1 or 0";
    case R::None:
      break;
  }
  return "no answer: it returns nothing";
}

}  // namespace zt::hostcore

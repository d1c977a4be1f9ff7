/*
 * Turns the catalogue of operations into a table of the signatures the host receives, and answers
 * lookups by name. Macros expand the catalogue into rows; Build goes through them once, on first
 * use, and takes the signature of a local operation from a separate hand-written list. Lookups are
 * linear scans that compare names byte for byte. The table is one constant static object, so
 * pointers and references into it stay good while the process runs.
 */
#include "served_apis.h"

#include <algorithm>
#include <array>

#include "contract/permission_table.h"
#include "hostapi/catalogue_entries.h"
#include "hostapi/preprocessor.h"

namespace workbench {
namespace {

using A = ArgKind;
using R = ResultKind;

// The catalogue's kinds as the host receives them (the kind words of
// hostapi/kind_macros.h); an unknown kind word fails to compile here.
#define WB_KIND_TXT A::Text
#define WB_KIND_TXT_ A::Text
#define WB_KIND_I32 A::Int32
#define WB_KIND_I32_ A::Int32
#define WB_KIND_FLAG A::Flag
#define WB_KIND_FLAG_ A::Flag
#define WB_KIND_I64 A::Int64
#define WB_KIND_I64_ A::Int64
#define WB_KIND_REAL A::Real
#define WB_KIND_REAL_ A::Real
// Defaults and bounds are dropped: the host receives a plain int32, whatever the catalogue says
// about the caller's side.
#define WB_KIND_I32_OR(d) A::Int32
#define WB_KIND_I32_IN(d, lo, hi) A::Int32
#define WB_KIND_I32_MIN(lo) A::Int32
#define WB_KIND_R_I64 A::Int64Address
#define WB_KIND_R_I64_ A::Int64Address
#define WB_KIND_R_I32 A::Int32Address
#define WB_KIND_R_I32_ A::Int32Address
#define WB_KIND_R_TXT A::TextCell
#define WB_KIND_R_TXT_ A::TextCell
#define WB_KIND_R_BYTES A::BytesCell
#define WB_KIND_R_I64S A::ArrayCell
#define WB_KIND_R_I64S_ A::ArrayCell
#define WB_KIND_R_RECS(record) A::ArrayCell
#define WB_KIND_R_REC(record) A::RecordAddress
#define WB_KIND_R_REC_(record) A::RecordAddress
#define WB_KIND_PAYLOAD A::Bytes
#define WB_KIND_ROUTINE A::Routine
#define WB_RESULT_TXT R::Text
#define WB_RESULT_I32 R::Int32
#define WB_RESULT_FLAG R::Flag
#define WB_RESULT_I64 R::Int64
#define WB_RESULT_NIL R::None

// Of a parameter only the kind word is used: I32_OR(5) becomes WB_KIND_I32_OR(5), which is
// A::Int32.
#define WB_ARG(n, k, rest) ZT_CAT(WB_KIND_, k)
// Written as `WB_ARGS kinds` below, where `kinds` is a list in parentheses, so that list becomes
// the macro's own arguments.
#define WB_ARGS(...) {ZT_EACH(WB_ARG, ZT_COMMA, __VA_ARGS__)}
#define WB_ORDER(...) {__VA_ARGS__}

struct CatalogueApi {
  const char* name;
  std::vector<ArgKind> args;  // in the caller's order
  ResultKind result;
  std::vector<int> hostOrder;  // empty: the caller's order
  bool local;
};

const CatalogueApi kCatalogueApis[] = {
#define ZT_HOST_OP(name, result, kinds, note) \
  {#name, WB_ARGS kinds, ZT_CAT(WB_RESULT_, result), {}, false},
#define ZT_HOST_OP_REORDERED(name, result, kinds, order, note) \
  {#name, WB_ARGS kinds, ZT_CAT(WB_RESULT_, result), WB_ORDER order, false},
#define ZT_LOCAL_OP(name, note) {#name, {}, R::None, {}, true},
#include "hostapi/catalogue.inc"
};

// The operations that do work of their own keep their host side in their
// own code, not in the catalogue; this is what their host APIs receive after
// the key. Local operations that call no host API are not served.
const ServedApi kLocalHostSides[] = {
    {"上传好友图片", {A::Int64, A::Int64, A::Flag, A::Bytes}, R::Text},
    {"上传群图片", {A::Int64, A::Int64, A::Flag, A::Bytes}, R::Text},
    {"上传好友语音", {A::Int64, A::Int64, A::Int32, A::Text, A::Bytes}, R::Text},
    {"上传群语音", {A::Int64, A::Int64, A::Int32, A::Text, A::Bytes}, R::Text},
    {"上传头像", {A::Int64, A::Bytes}, R::Text},
    {"上传群头像", {A::Int64, A::Int64, A::Bytes}, R::Flag},
    {"修改资料", {A::Int64, A::Text}, R::Flag},
    {"重载自身", {A::Text}, R::None},
    {"发送群公告",
     {A::Int64, A::Int64, A::Text, A::Text, A::Text, A::Flag, A::Flag, A::Flag, A::Flag, A::Flag,
      A::Bytes},
     R::Text},
    {"上传小视频", {A::Int64, A::Int64, A::Text, A::Bytes}, R::Text},
    {"群聊签到", {A::Int64, A::Int64, A::Text}, R::Flag},
    {"上传照片墙图片", {A::Int64, A::Bytes}, R::Text},
    {"置文件下载", {A::Text, A::Text, A::Routine, A::Text, A::Int32}, R::Int32},
    {"创建野山桃文本代码解析类对象", {}, R::Int32},
    {"QQ列表_二维码登录_拉取二维码", {A::Int64, A::BytesCell}, R::Text},
    {"上传频道图片", {A::Int64, A::Int64, A::Int64, A::Bytes}, R::Text},
    {"取私信频道Id", {A::Int64, A::Int64, A::Int64, A::TextCell, A::TextCell}, R::Flag},
    {"构造卡片消息文本代码", {A::Text, A::Int32}, R::Text},
    {"上传群聊语音红包匹配语音", {A::Int64, A::Int64, A::Bytes}, R::Text},
};
// Listed so that Build does not report these local operations as uncovered.
const char* const kWithoutHostApi[] = {"silk解码", "silk编码", "amr编码", "框架重启"};

const ServedApi* LocalHostSide(std::string_view name) {
  for (const ServedApi& api : kLocalHostSides) {
    if (api.name == name) return &api;
  }
  return nullptr;
}

bool WithoutHostApi(std::string_view name) {
  return std::find(std::begin(kWithoutHostApi), std::end(kWithoutHostApi), name) !=
         std::end(kWithoutHostApi);
}

// hostOrder[i] is the caller's index of the argument the host gets at place i: kinds {Int64, Text}
// with order {1, 0} give {Text, Int64}. An order must not be longer than the arguments, and its
// indexes must lie within them.
ServedApi HostSide(const CatalogueApi& op) {
  ServedApi api{op.name, op.args, op.result};
  if (!op.hostOrder.empty()) {
    for (std::size_t i = 0; i < op.hostOrder.size(); ++i) api.args[i] = op.args[op.hostOrder[i]];
  }
  return api;
}

struct Served {
  std::vector<ServedApi> apis;
  std::vector<std::string> uncovered;
};

// A new local operation has to be entered in kLocalHostSides or kWithoutHostApi; otherwise its
// name lands in `uncovered`.
Served Build() {
  Served served;
  for (const CatalogueApi& op : kCatalogueApis) {
    if (!op.local) {
      served.apis.push_back(HostSide(op));
    } else if (const ServedApi* side = LocalHostSide(op.name)) {
      served.apis.push_back(*side);
    } else if (!WithoutHostApi(op.name)) {
      served.uncovered.push_back(op.name);
    }
  }
  return served;
}

// kCatalogueApis is itself filled while statics are set up, so the first call must not come from a
// static initializer in another file.
const Served& TheServed() {
  static const Served served = Build();
  return served;
}

}  // namespace

// Stack words of 32 bits an argument takes. A new kind falls under `default` and counts as one, so
// a two-word kind has to be added to the cases here.
int Words(ArgKind kind) {
  switch (kind) {
    case A::Int64:
    case A::Real:
    case A::Bytes:
      return 2;
    default:
      return 1;
  }
}

const std::vector<ServedApi>& ServedApis() { return TheServed().apis; }

const std::vector<std::string>& UncoveredLocalOperations() { return TheServed().uncovered; }

// Wider than FindServedApi: local operations that are not served count too, and so do names found
// only in the permission list.
bool IsKnownApi(std::string_view name) {
  return std::any_of(std::begin(kCatalogueApis), std::end(kCatalogueApis),
                     [name](const CatalogueApi& op) { return name == op.name; }) ||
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

// Null for a name that is not served, an uncovered local operation included.
const ServedApi* FindServedApi(std::string_view name) {
  for (const auto& api : ServedApis()) {
    if (api.name == name) return &api;
  }
  return nullptr;
}

// Starts at 1 for the key, which comes before the arguments. An API with {Int64, Int64, Flag,
// Bytes} takes 1 + 2 + 2 + 1 + 2 = 8 words.
int WordCount(const ServedApi& api) {
  int words = 1;
  for (ArgKind kind : api.args) words += Words(kind);
  return words;
}

// The switch has no `default`, so a compiler that checks enum switches can point out a kind
// without a name.
const char* KindName(ArgKind kind) {
  switch (kind) {
    case A::Text: return "text";
    case A::Int32: return "int32";
    case A::Int64: return "int64";
    case A::Flag: return "flag";
    case A::Real: return "real";
    case A::Int32Address: return "&int32";
    case A::Int64Address: return "&int64";
    case A::TextCell: return "&text";
    case A::BytesCell: return "&bytes";
    case A::ArrayCell: return "&array";
    case A::RecordAddress: return "&record";
    case A::Bytes: return "bytes";
    case A::Routine: return "routine";
  }
  return "?";
}

const char* KindName(ResultKind kind) {
  switch (kind) {
    case R::Text: return "text";
    case R::Int32: return "int32";
    case R::Int64: return "int64";
    case R::Flag: return "flag";
    case R::None: return "none";
  }
  return "?";
}

}  // namespace workbench

// The catalogue of host API operations as data: one enumerator and one
// entry per operation, in the client's order. Free of windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt {

enum class Api : uint16_t {
#define ZT_HOST_OP(name, result, kinds, note) name,
#define ZT_HOST_OP_REORDERED(name, result, kinds, order, note) name,
#define ZT_LOCAL_OP(name, note) name,
#include "hostapi/catalogue.inc"
};

inline constexpr std::size_t kApiCount = 0
#define ZT_HOST_OP(...) +1
#define ZT_HOST_OP_REORDERED(...) +1
#define ZT_LOCAL_OP(...) +1
#include "hostapi/catalogue.inc"
    ;

struct CatalogueEntry {
  const char* name;       // the host API's name, GBK, as its table spells it
  const char* arguments;  // the caller's argument kinds after the key
  const char* result;     // the result kind
  const char* note;       // what the kinds do not say
  bool local;             // does work of its own; arguments and result are its own
};

extern const CatalogueEntry kCatalogue[kApiCount];

inline std::size_t ApiIndex(Api api) { return static_cast<std::size_t>(api); }
inline const char* ApiName(Api api) { return kCatalogue[ApiIndex(api)].name; }

}  // namespace zt

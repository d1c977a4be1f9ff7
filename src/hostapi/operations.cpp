// The bodies of the catalogue's host API operations: each passes its
// arguments, in their host form, to the host function of its name.
#include "hostapi/host_api_client.h"

namespace zt {

#define ZT_HOST_OP(name, result, kinds, note)                                 \
  ZT_RESULT(result)::Value HostApiClient::name(ZT_PARAMETERS kinds) const { \
    return CallApi<ZT_RESULT(result)>(Api::name ZT_HOST_WORDS kinds);       \
  }
#define ZT_HOST_OP_REORDERED(name, result, kinds, order, note)                \
  ZT_RESULT(result)::Value HostApiClient::name(ZT_PARAMETERS kinds) const { \
    return CallApiReordered<ZT_RESULT(result), ZT_UNPAREN order>(           \
        Api::name, std::make_tuple(ZT_HOST_WORD_LIST kinds));               \
  }
#define ZT_LOCAL_OP(name, note)
#include "hostapi/catalogue.inc"

}  // namespace zt

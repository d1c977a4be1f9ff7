#include "zt/sdk/plugin.h"

namespace zt {

HostApiClient& Client() { return ApiClient(); }

}  // namespace zt

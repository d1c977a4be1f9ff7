// The host APIs the registration record can ask permission for, in the
// host's order (permissions.txt). AddPermission takes the 1-based position
// in this list.
#pragma once

#include <array>
#include <cstdint>

#include "zt/contract/permission.h"

namespace zt {

extern const std::array<const char*, kPermissionCount> kPermissionNames;

}  // namespace zt

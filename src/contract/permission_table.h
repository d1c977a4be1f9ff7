// The host APIs the registration record can ask permission for, in the
// host's order. AddPermission takes the 1-based position in this list.
#pragma once

#include <array>
#include <cstdint>

namespace zt {

inline constexpr int32_t kPermissionCount = 372;

extern const std::array<const char*, kPermissionCount> kPermissionNames;

}  // namespace zt

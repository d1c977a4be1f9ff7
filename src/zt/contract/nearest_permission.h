// The permission name a misspelt one was most likely meant to be, for the
// message that tells an author which name the host lacks.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// The name of kPermissionNames nearest to `name` by edit distance counted in
// GBK characters (insert, remove or replace one); the earliest of equally
// near ones.
std::string NearestPermission(std::string_view name);

}  // namespace zt

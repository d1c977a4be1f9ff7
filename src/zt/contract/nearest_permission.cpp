#include "zt/contract/nearest_permission.h"

#include <vector>

#include "zt/contract/permission_table.h"
#include "zt/text/nearest_name.h"

namespace zt {

std::string NearestPermission(std::string_view name) {
  return text::NearestName(
      name, std::vector<std::string_view>(kPermissionNames.begin(), kPermissionNames.end()));
}

}  // namespace zt

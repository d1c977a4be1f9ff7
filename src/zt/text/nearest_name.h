// The known name a mistyped one was most likely meant to be, for messages
// that name what is missing and suggest what was meant ("did you mean ...?").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zt::text {

// The name of `names` nearest to `name` by edit distance counted in GBK
// characters (insert, remove or replace one); the earliest of equally near
// ones, "" when `names` is empty.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& names);

}  // namespace zt::text

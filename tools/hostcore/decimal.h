// A whole decimal number written as text, as typed answers and JSON
// integers are. Platform-free.
#pragma once

#include <optional>
#include <string>

namespace zt::hostcore {

// The value of `text` when all of it is one decimal integer that fits.
std::optional<long long> ParseDecimal(const std::string& text);

}  // namespace zt::hostcore

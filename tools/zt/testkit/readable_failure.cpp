/*
 * Splits a message at newlines and judges each line's encoding alone, so one GBK line leaves its
 * UTF-8 neighbours untouched.
 */
#include "zt/testkit/readable_failure.h"

#include <optional>

#include "hostcore/utf8_suspect.h"
#include "zt/services/gbk_utf8.h"

namespace zt::testkit {

std::string ReadableFailure(const std::string& message) {
  std::string out;
  // For "a\n" a second pass starts at 2, the size, adds an empty line and ends the loop.
  for (std::size_t at = 0; at <= message.size();) {
    std::size_t end = message.find('\n', at);
    if (end == std::string::npos) end = message.size();
    const std::string line = message.substr(at, end - at);
    std::optional<std::string> converted;
    if (!zt::hostcore::WellFormedUtf8(line)) converted = zt::Utf8(line);
    out += converted.value_or(line);
    if (end < message.size()) out += '\n';
    at = end + 1;
  }
  return out;
}

}  // namespace zt::testkit

// A failure's message as a UTF-8 terminal reads it. GoogleTest writes the
// expressions of a failed check as they were compiled, and a test's
// literals are GBK: each line that is no UTF-8 but GBK is converted, and
// the kit's own values, already UTF-8, stay as they are.
#pragma once

#include <string>

namespace zt::testkit {

std::string ReadableFailure(const std::string& message);

}  // namespace zt::testkit

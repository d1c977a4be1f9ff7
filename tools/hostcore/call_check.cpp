#include "hostcore/call_check.h"

namespace zt::hostcore {
namespace {

// More argument bytes than any entry point takes: a figure beyond it is a
// stack pointer gone wrong, not a count.
constexpr int32_t kMostArgumentBytes = 64;

}  // namespace

std::string CallFault(const char* entry, const zt::testkit::MeasuredCall& call,
                      int32_t expectedBytes) {
  if (!call.registersKept) {
    return std::string(entry) + " did not keep " + call.changedRegisters +
           ": a fault of the plug-in. Its host expects ebx, esi, edi and ebp back as they "
           "were, as both calling conventions require";
  }
  if (call.removedBytes == expectedBytes) return "";
  std::string what = call.removedBytes >= 0 && call.removedBytes <= kMostArgumentBytes
                         ? "took " + std::to_string(call.removedBytes) +
                               " bytes of arguments off the stack, not " +
                               std::to_string(expectedBytes)
                         : "left the stack pointer wrong";
  return std::string(entry) + " " + what + ": the host calls it as a standard-call function";
}

}  // namespace zt::hostcore

// Fatal run-time faults: reported to the user in a message box, then the
// process ends with exit code -1. Nothing is ever returned to a caller.
//
// A fault says where it was raised with two numbers: the site, one number per
// raising place (hundreds per subsystem: 1xx base and contract, 2xx host API
// client), and a detail the raising code chooses (an index, a size, an
// alignment).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

inline constexpr int32_t kFaultAllocation = 0;
inline constexpr int32_t kFaultIndexAboveRange = 1;
inline constexpr int32_t kFaultIndexBelowOne = 4;
inline constexpr int32_t kFaultTypeMismatch = 5;
inline constexpr int32_t kFaultNegativeListSize = 10;

struct FaultKind {
  int32_t code;
  const char* text;  // for the allocation fault, %d stands for the size
};

extern const std::array<FaultKind, 5> kFaultKinds;

// The text of a fault code; empty for a code none of ours raises.
std::string FaultText(int32_t code);
// The allocation fault's text with the requested size filled in.
std::string AllocationFaultText(std::size_t bytes);
// Fault text, CR LF, "site, detail", CR LF.
std::string FaultMessage(std::string_view faultText, int32_t site, int32_t detail);

// A routine that reports a fault; non-zero means reported.
using FaultHandler = int32_t (*)(int32_t code, const char* message);
void InstallFaultHandler(FaultHandler handler);
FaultHandler InstalledFaultHandler();

[[noreturn]] void RaiseFatalFault(int32_t code, int32_t site, int32_t detail);
[[noreturn]] void RaiseAllocationFault(std::size_t bytes, int32_t site, int32_t detail);

// The plug-in's own report, naming PluginName; always returns 1.
int32_t RuntimeErrorHandler(int32_t code, const char* message);

inline constexpr uint32_t kRuntimeErrorBoxStyle = 0x2030;  // exclamation, OK, task-modal
inline constexpr uint32_t kGenericFaultBoxStyle = 0x10;    // stop icon, OK
std::string RuntimeErrorBoxText(int32_t code, std::string_view message);
std::string RuntimeErrorBoxTitle();
std::string GenericFaultBoxText(int32_t code, std::string_view message);
inline constexpr char kGenericFaultBoxTitle[] = "错误";

}  // namespace zt

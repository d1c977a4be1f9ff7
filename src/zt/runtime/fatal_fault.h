// Fatal run-time faults: reported to the user in a message box, then the
// process ends with exit code -1. Nothing is ever returned to a caller.
//
// A fault says where it was raised with two numbers: the site, one number per
// raising place (hundreds per subsystem: 1xx runtime and contract, 2xx host API
// client), and a detail the raising code chooses (an index, a size, an
// alignment).
//
// Every text of a report is written into buffers reserved before any fault,
// and the report keeps its own copy of the plug-in's name, so the full report
// appears even when no memory is left. One thread reports at a time: a fault
// on another thread meanwhile waits for the end the report brings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zt/runtime/report_text.h"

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
std::string_view FaultText(int32_t code);
// The allocation fault's text with the requested size filled in.
void WriteAllocationFaultText(ReportText& out, std::size_t bytes);
// Fault text, CR LF, "site, detail", CR LF.
void WriteFaultMessage(ReportText& out, std::string_view faultText, int32_t site, int32_t detail);

// A routine that reports a fault; non-zero means reported.
using FaultHandler = int32_t (*)(int32_t code, const char* message);
void InstallFaultHandler(FaultHandler handler);
FaultHandler InstalledFaultHandler();
// The name the plug-in's report shows from now on.
void KeepReportName(std::string_view name);

[[noreturn]] void RaiseFatalFault(int32_t code, int32_t site, int32_t detail);
[[noreturn]] void RaiseAllocationFault(std::size_t bytes, int32_t site, int32_t detail);

// The plug-in's own report, naming the kept name; always returns 1.
int32_t RuntimeErrorHandler(int32_t code, const char* message);

inline constexpr uint32_t kRuntimeErrorBoxStyle = 0x2030;  // exclamation, OK, task-modal
inline constexpr uint32_t kGenericFaultBoxStyle = 0x10;    // stop icon, OK
void WriteRuntimeErrorBoxText(ReportText& out, int32_t code, std::string_view message);
void WriteRuntimeErrorBoxTitle(ReportText& out);
void WriteGenericFaultBoxText(ReportText& out, int32_t code, std::string_view message);
inline constexpr char kGenericFaultBoxTitle[] = "错误";

}  // namespace zt

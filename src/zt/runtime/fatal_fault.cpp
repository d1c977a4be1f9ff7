/*
 * Turns a raised fault into a report and then ends the process. Both raising functions hand a
 * message writer to one shared routine, which lets a single thread through, fills static buffers,
 * offers the message to the installed handler and falls back to the generic box. The handler and
 * the kept name therefore have to be set before a fault for the report to use them.
 */
#include "zt/runtime/fatal_fault.h"

#include <atomic>

#include "zt/runtime/fault_platform.h"

namespace zt {

const std::array<FaultKind, 5> kFaultKinds = {{
    {kFaultAllocation, "分配 %d 字节内存失败!"},
    {kFaultIndexAboveRange, "数组成员引用下标超出定义范围"},
    {kFaultIndexBelowOne, "数组成员引用下标必须大于等于1"},
    {kFaultTypeMismatch, "数据或数组类型不匹配"},
    {kFaultNegativeListSize, "数组的成员数目不能为负数"},
}};

namespace {

FaultHandler handlerSlot = nullptr;
ReportText reportName;

// The thread whose report is under way (0: none), and how deep its reports
// are nested: a fault inside the handler gets the generic report, a fault
// inside that one ends the process at once. Only that thread reads the depth.
std::atomic<uint32_t> reportingThread{0};
int reportDepth = 0;

struct ReportBuffers {
  ReportText message;
  ReportText box;
};
// The report, and the generic one of a fault inside it.
ReportBuffers reports[2];
// The plug-in's report's own texts.
ReportText handlerBox;
ReportText handlerTitle;

// For a plain operator new that fails, site 101 and detail 0 give the line "101, 0" between two
// line breaks.
void AppendPlace(ReportText& out, int32_t site, int32_t detail) {
  out.Append("\r\n").AppendDecimal(int64_t{site}).Append(", ").AppendDecimal(int64_t{detail});
  out.Append("\r\n");
}

template <typename WriteMessage>
[[noreturn]] void ReportAndEnd(int32_t code, WriteMessage writeMessage) {
  const uint32_t self = CurrentThreadNumber();
  uint32_t owner = 0;
  // A failed exchange leaves the reporting thread's number in owner. If that is this thread, the
  // fault is nested and goes on; another thread waits here. The number is never set back to 0,
  // because the process ends with the report.
  if (!reportingThread.compare_exchange_strong(owner, self) && owner != self) {
    AwaitEndOfProcess();
  }
  // Counted before the message is written, so a fault while writing it is nested too. The nested
  // report takes reports[1] and leaves alone the message the handler may still be reading.
  const int depth = reportDepth++;
  if (depth >= 2) EndProcessAfterFault();
  ReportBuffers& buffers = reports[depth];
  buffers.message.Clear();
  writeMessage(buffers.message);
  bool reported = false;
  if (depth == 0 && handlerSlot) reported = handlerSlot(code, buffers.message.CStr()) != 0;
  if (!reported) {
    buffers.box.Clear();
    WriteGenericFaultBoxText(buffers.box, code, buffers.message.View());
    ShowFaultBox(buffers.box.CStr(), kGenericFaultBoxTitle, kGenericFaultBoxStyle);
  }
  EndProcessAfterFault();
}

}  // namespace

std::string_view FaultText(int32_t code) {
  for (const FaultKind& kind : kFaultKinds) {
    if (kind.code == code) return kind.text;
  }
  return {};
}

void WriteAllocationFaultText(ReportText& out, std::size_t bytes) {
  const std::string_view text = FaultText(kFaultAllocation);
  // The allocation entry of kFaultKinds must keep its "%d", as the position is used unchecked. A
  // request of 4096 bytes reads "分配 4096 字节内存失败!".
  const std::size_t mark = text.find("%d");
  // Unsigned: sizes above 2 GB would read negative through a signed %d.
  out.Append(text.substr(0, mark)).AppendDecimal(static_cast<uint64_t>(bytes));
  out.Append(text.substr(mark + 2));
}

void WriteFaultMessage(ReportText& out, std::string_view faultText, int32_t site, int32_t detail) {
  out.Append(faultText);
  AppendPlace(out, site, detail);
}

void InstallFaultHandler(FaultHandler handler) { handlerSlot = handler; }

FaultHandler InstalledFaultHandler() { return handlerSlot; }

void KeepReportName(std::string_view name) {
  reportName.Clear();
  reportName.Append(name);
}

void RaiseFatalFault(int32_t code, int32_t site, int32_t detail) {
  ReportAndEnd(code,
               [&](ReportText& out) { WriteFaultMessage(out, FaultText(code), site, detail); });
}

void RaiseAllocationFault(std::size_t bytes, int32_t site, int32_t detail) {
  ReportAndEnd(kFaultAllocation, [&](ReportText& out) {
    WriteAllocationFaultText(out, bytes);
    AppendPlace(out, site, detail);
  });
}

void WriteRuntimeErrorBoxText(ReportText& out, int32_t code, std::string_view message) {
  out.Append("插件[").Append(reportName.View()).Append("]运行时发生易类型错误\r\n\r\n错误代码：");
  out.AppendDecimal(int64_t{code}).Append("\r\n错误信息：\r\n").Append(message);
}

void WriteRuntimeErrorBoxTitle(ReportText& out) {
  out.Append("插件运行出错：").Append(reportName.View());
}

void WriteGenericFaultBoxText(ReportText& out, int32_t code, std::string_view message) {
  out.Append("错误代码：")
      .AppendDecimal(int64_t{code})
      .Append("\r\n错误信息：\r\n")
      .Append(message);
}

// Writes into buffers of its own because message may point into the report under way. The result 1
// keeps the generic box from following this one.
int32_t RuntimeErrorHandler(int32_t code, const char* message) {
  handlerBox.Clear();
  WriteRuntimeErrorBoxText(handlerBox, code, message ? message : "");
  handlerTitle.Clear();
  WriteRuntimeErrorBoxTitle(handlerTitle);
  ShowFaultBox(handlerBox.CStr(), handlerTitle.CStr(), kRuntimeErrorBoxStyle);
  return 1;
}

}  // namespace zt

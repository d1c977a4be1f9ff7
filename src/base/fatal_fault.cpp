#include "base/fatal_fault.h"

#include "base/fault_platform.h"
#include "base/plugin_state.h"
#include "text/text.h"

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
// Set while the handler runs, so a fault inside the report gets the generic
// one instead of re-entering it.
bool reportInProgress = false;
// Set while a fault's texts are being built. A fault raised meanwhile means
// memory is exhausted for good: building the texts again would only recurse.
bool buildingReport = false;

[[noreturn]] void EndAfterNestedFault() {
  ShowFaultBox("分配内存失败!", kGenericFaultBoxTitle, kGenericFaultBoxStyle);
  EndProcessAfterFault();
}

template <typename Build>
std::string BuildReportText(Build build) {
  if (buildingReport) EndAfterNestedFault();
  buildingReport = true;
  std::string result = build();
  buildingReport = false;
  return result;
}

[[noreturn]] void ReportAndEnd(int32_t code, const std::string& message) {
  bool reported = false;
  if (handlerSlot && !reportInProgress) {
    reportInProgress = true;
    reported = handlerSlot(code, message.c_str()) != 0;
    reportInProgress = false;
  }
  if (!reported) {
    std::string box = BuildReportText([&] { return GenericFaultBoxText(code, message); });
    ShowFaultBox(box.c_str(), kGenericFaultBoxTitle, kGenericFaultBoxStyle);
  }
  EndProcessAfterFault();
}

std::string PluginNameText() { return PluginName.value_or(std::string()); }

}  // namespace

std::string FaultText(int32_t code) {
  for (const FaultKind& kind : kFaultKinds) {
    if (kind.code == code) return kind.text;
  }
  return {};
}

std::string AllocationFaultText(std::size_t bytes) {
  // Sizes above 2 GB would read negative through a signed %d.
  return text::ReplaceAll(FaultText(kFaultAllocation), "%d", std::to_string(bytes));
}

std::string FaultMessage(std::string_view faultText, int32_t site, int32_t detail) {
  text::TextBuilder message;
  message.Append(faultText, "\r\n", text::ToText(site), ", ", text::ToText(detail), "\r\n");
  return message.Take();
}

void InstallFaultHandler(FaultHandler handler) { handlerSlot = handler; }

FaultHandler InstalledFaultHandler() { return handlerSlot; }

void RaiseFatalFault(int32_t code, int32_t site, int32_t detail) {
  ReportAndEnd(code, BuildReportText([&] { return FaultMessage(FaultText(code), site, detail); }));
}

void RaiseAllocationFault(std::size_t bytes, int32_t site, int32_t detail) {
  ReportAndEnd(kFaultAllocation, BuildReportText([&] {
                 return FaultMessage(AllocationFaultText(bytes), site, detail);
               }));
}

std::string RuntimeErrorBoxText(int32_t code, std::string_view message) {
  text::TextBuilder box;
  box.Append("插件[", PluginNameText(), "]运行时发生易类型错误\r\n\r\n错误代码：", text::ToText(code),
             "\r\n错误信息：\r\n", message);
  return box.Take();
}

std::string RuntimeErrorBoxTitle() { return "插件运行出错：" + PluginNameText(); }

std::string GenericFaultBoxText(int32_t code, std::string_view message) {
  text::TextBuilder box;
  box.Append("错误代码：", text::ToText(code), "\r\n错误信息：\r\n", message);
  return box.Take();
}

int32_t RuntimeErrorHandler(int32_t code, const char* message) {
  ShowFaultBox(RuntimeErrorBoxText(code, text::FromC(message)).c_str(),
               RuntimeErrorBoxTitle().c_str(), kRuntimeErrorBoxStyle);
  return 1;
}

}  // namespace zt

#include "ui/tail_notices.h"

namespace zt {
namespace {

constexpr char kUnreadText[] =
    "尾巴内容文件正被其他程序占用，无法读取：为了不覆盖已保存的尾巴内容，这次不能在窗口里修改。"
    "请关闭占用它的程序，再重新打开设置窗口。";

constexpr char kNoPlaceText[] =
    "框架没有给本插件数据目录（取插件数据目录的回答为空，或框架没有这个接口），尾巴内容无处读取"
    "和保存：这次不能在窗口里修改，发出的消息也不带尾巴。请在框架里停用再启用本插件，然后重新打开"
    "设置窗口；若仍是这样，请换用能提供插件数据目录的框架。";

constexpr char kChangedText[] =
    "尾巴内容文件在这个窗口之外被修改了（别的程序，或者手动编辑）：刚才在旧内容上输入的修改没有"
    "保存，以免覆盖文件里的新内容。框里现在是文件当前的内容，请在这里重新修改。";

// What the user is told of a change that was not saved: what went wrong and
// what to do. The data directory, where named, comes between `text` and
// `afterDirectory`.
struct UnsavedWording {
  TailSave why;
  const char* text;
  const char* afterDirectory;
};

constexpr UnsavedWording kUnsavedWordings[] = {
    {TailSave::ReadOnly,
     "尾巴内容文件是只读的：文件仍保留原来的内容和属性，这次的修改没有保存。"
     "去掉它的只读属性后再修改一次，框里的全部内容会一起保存。",
     nullptr},
    {TailSave::Held,
     "尾巴内容文件正被其他程序占用：文件仍保留原来的内容，这次的修改没有保存。"
     "关闭占用它的程序后再修改一次，框里的全部内容会一起保存。",
     nullptr},
    {TailSave::NoDirectory, "插件的数据目录不存在：",
     "。这次的修改没有保存；建立这个目录后再修改一次，框里的全部内容会一起保存。"},
    {TailSave::NotWritten, "无法在插件的数据目录里写入文件（目录不可写，或磁盘已满）：",
     "。文件仍保留原来的内容，这次的修改没有保存；允许写入或腾出空间后再修改一次，"
     "框里的全部内容会一起保存。"},
    {TailSave::TooLong,
     "尾巴内容太长，配置文件无法完整保存：文件仍保留原来的内容，这次的修改没有保存。"
     "请缩短尾巴内容。",
     nullptr},
    {TailSave::NoPlace, kNoPlaceText, nullptr},
    {TailSave::Changed, kChangedText, nullptr},
};

}  // namespace

std::string UnreadNotice() { return kUnreadText; }
std::string NoPlaceNotice() { return kNoPlaceText; }
std::string ChangedNotice() { return kChangedText; }

std::string UnsavedNotice(TailSave why) {
  for (const UnsavedWording& n : kUnsavedWordings) {
    if (n.why != why) continue;
    return n.afterDirectory ? n.text + TailDirectory() + n.afterDirectory : n.text;
  }
  return {};
}

}  // namespace zt

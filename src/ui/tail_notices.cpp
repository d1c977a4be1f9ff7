#include "ui/tail_notices.h"

#include <algorithm>

#include "tail/tail_form.h"
#include "zt/text/text.h"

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

// Between the numbers of a tail longer than a message carries.
constexpr char kLongStart[] = "尾巴内容按保存的形式（GBK，每个换行算 2 字节）共有 ";
constexpr char kLongMiddle[] = " 字节，而每条消息只能带上它的前 ";
constexpr char kLongLine[] = " 字节：消息里的尾巴到第 ";
constexpr char kLongEnd[] =
    " 行为止（这一行可能不完整），后面的部分不会发出。要让消息带上整个尾巴，请把它缩短到这个长度"
    "以内。";

// Between the numbers of a tail too long for the profile service.
constexpr char kTooLongStart[] =
    "尾巴内容太长，配置文件无法完整保存：这次的尾巴内容按保存的形式有 ";
constexpr char kTooLongMiddle[] = " 字节，而本机的配置文件实测只能完整保存它的前 ";
constexpr char kTooLongEnd[] =
    " 字节。文件仍保留原来的内容，这次的修改没有保存。请把尾巴内容缩短到这个长度以内。";

constexpr char kClosingStart[] = "框里的修改还没有保存：";
constexpr char kClosingEnd[] =
    "。关闭窗口后，这些修改就会丢失。\r\n\r\n按“确定”关闭窗口，放弃这些修改；按“取消”回到窗口"
    "（可以先把框里的内容复制出来）。";

// What the user is told of a change that was not saved: what went wrong and
// what to do. The data directory, where named, comes between `text` and
// `afterDirectory`. `cause` is what the window says of it as it closes.
struct UnsavedWording {
  TailSave why;
  const char* text;
  const char* afterDirectory;
  const char* cause;
};

constexpr UnsavedWording kUnsavedWordings[] = {
    {TailSave::ReadOnly,
     "尾巴内容文件是只读的：文件仍保留原来的内容和属性，这次的修改没有保存。"
     "去掉它的只读属性后再修改一次，框里的全部内容会一起保存。",
     nullptr, "尾巴内容文件是只读的"},
    {TailSave::Held,
     "尾巴内容文件正被其他程序占用：文件仍保留原来的内容，这次的修改没有保存。"
     "关闭占用它的程序后再修改一次，框里的全部内容会一起保存。",
     nullptr, "尾巴内容文件仍被其他程序占用"},
    {TailSave::NoDirectory, "插件的数据目录不存在：",
     "。这次的修改没有保存；建立这个目录后再修改一次，框里的全部内容会一起保存。",
     "插件的数据目录不存在"},
    {TailSave::NotWritten, "无法在插件的数据目录里写入文件（目录不可写，或磁盘已满）：",
     "。文件仍保留原来的内容，这次的修改没有保存；允许写入或腾出空间后再修改一次，"
     "框里的全部内容会一起保存。",
     "无法在插件的数据目录里写入文件"},
    {TailSave::TooLong, nullptr, nullptr, "尾巴内容太长，配置文件无法完整保存"},
    {TailSave::NoPlace, kNoPlaceText, nullptr, "框架没有给本插件数据目录"},
    {TailSave::Changed, kChangedText, nullptr, "尾巴内容文件在这个窗口之外被修改了"},
    {TailSave::Damaged,
     "尾巴内容文件写到一半时写入失败，原来的内容也没能写回：文件现在的内容不完整。目录：",
     "。框里的内容还在；腾出空间或关闭占用它的程序后再修改一次，框里的全部内容会一起保存。",
     "尾巴内容文件写到一半时写入失败，现在的内容不完整"},
};

const UnsavedWording* WordingFor(TailSave why) {
  for (const UnsavedWording& n : kUnsavedWordings) {
    if (n.why == why) return &n;
  }
  return nullptr;
}

std::string TooLongNotice(const std::string& tail) {
  text::TextBuilder notice;
  notice.Append(kTooLongStart, std::to_string(ToStoredForm(tail).size()), kTooLongMiddle,
                std::to_string(MeasureKeptBytes(tail)), kTooLongEnd);
  return notice.Take();
}

}  // namespace

std::string UnreadNotice() { return kUnreadText; }
std::string NoPlaceNotice() { return kNoPlaceText; }
std::string ChangedNotice() { return kChangedText; }

std::string UnsavedNotice(TailSave why, const std::string& tail) {
  if (why == TailSave::TooLong) return TooLongNotice(tail);
  const UnsavedWording* n = WordingFor(why);
  if (!n) return {};
  return n->afterDirectory ? n->text + TailDirectory() + n->afterDirectory : n->text;
}

std::optional<std::string> LongTailNotice(const std::string& tail) {
  const std::string stored = ToStoredForm(tail);
  if (stored.size() <= kTailCarriedBytes) return std::nullopt;
  // Counted as a message shows it: each stored line break is one there.
  const std::string carried = ToDisplayForm(stored.substr(0, kTailCarriedBytes));
  const auto lastLine = std::count(carried.begin(), carried.end(), '\n') + 1;
  text::TextBuilder notice;
  notice.Append(kLongStart, std::to_string(stored.size()), kLongMiddle,
                std::to_string(kTailCarriedBytes), kLongLine, std::to_string(lastLine), kLongEnd);
  return notice.Take();
}

std::string ClosingQuestion(TailSave why) {
  const UnsavedWording* n = WordingFor(why);
  text::TextBuilder question;
  question.Append(kClosingStart, n ? n->cause : "", kClosingEnd);
  return question.Take();
}

}  // namespace zt

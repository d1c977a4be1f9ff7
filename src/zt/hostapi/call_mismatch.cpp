#include "zt/hostapi/call_mismatch.h"

namespace zt {
namespace {

constexpr const char* kRegisterNames[] = {"ebx", "esi", "edi", "ebp"};

// One word per API, so that the first faulty call wins by one exchange:
// bit 63 set, bits 48 to 51 the changed registers, bits 32 to 47 the words
// passed, bits 0 to 31 the bytes removed.
uint64_t Pack(uint32_t passedWords, const HostCallCheck& check) {
  return (1ull << 63) | (static_cast<uint64_t>(check.changedRegisters & 0xF) << 48) |
         (static_cast<uint64_t>(passedWords & 0xFFFF) << 32) |
         static_cast<uint32_t>(check.removedBytes);
}

HostCallCheck Unpack(uint64_t packed, uint32_t& passedWords) {
  passedWords = static_cast<uint32_t>(packed >> 32) & 0xFFFF;
  HostCallCheck check;
  check.faulty = 1;
  check.changedRegisters = static_cast<uint32_t>(packed >> 48) & 0xF;
  check.removedBytes = static_cast<int32_t>(static_cast<uint32_t>(packed));
  return check;
}

std::string Words(int32_t count) { return std::to_string(count) + " 个字"; }

}  // namespace

bool CallMismatches::Note(Api api, uint32_t passedWords, const HostCallCheck& check) {
  uint64_t none = 0;
  return seen_[ApiIndex(api)].compare_exchange_strong(none, Pack(passedWords, check));
}

std::vector<HostCallMismatch> CallMismatches::List() const {
  std::vector<HostCallMismatch> list;
  for (std::size_t i = 0; i < kApiCount; ++i) {
    uint64_t packed = seen_[i].load();
    if (packed == 0) continue;
    uint32_t passedWords = 0;
    HostCallCheck check = Unpack(packed, passedWords);
    list.push_back(DescribeMismatch(static_cast<Api>(i), passedWords, check));
  }
  return list;
}

void CallMismatches::Clear() {
  for (std::atomic<uint64_t>& entry : seen_) entry.store(0);
}

HostCallMismatch DescribeMismatch(Api api, uint32_t passedWords, const HostCallCheck& check) {
  HostCallMismatch mismatch{api, static_cast<int32_t>(passedWords), check.removedBytes / 4, ""};
  for (int r = 0; r < 4; ++r) {
    if (!(check.changedRegisters & (1u << r))) continue;
    if (!mismatch.changedRegisters.empty()) mismatch.changedRegisters += ", ";
    mismatch.changedRegisters += kRegisterNames[r];
  }
  return mismatch;
}

std::string MismatchReport(const HostCallMismatch& m) {
  std::string text = std::string("宿主接口检查：操作「") + ApiName(m.api) +
                     "」与宿主函数不符：客户端传入 " + Words(m.passedWords) +
                     "（每字 4 字节，含插件密钥），宿主函数取走了 " + Words(m.removedWords);
  if (!m.changedRegisters.empty()) {
    text += "，并改动了它应保持不变的寄存器 " + m.changedRegisters;
  }
  text +=
      "。这次调用已按失败处理：栈和寄存器已复原，结果为空（\"\"、0 或 false）；"
      "本操作在这张接口表内不再重复报告。";
  const char* tellUs =
      "请把这一行日志连同宿主程序的名称和版本发给 Z_落款助手 SDK（ZtPluginSdk）的维护者"
      "（在项目的问题列表里提交）";
  if (m.passedWords != m.removedWords) {
    text += std::string("这说明接口参考（docs/host-api.md）中此操作的参数表是错的：") + tellUs +
            "，我们会据此改正参数表。";
  } else {
    text += std::string("参数个数相符，但宿主函数违反了调用约定：") + tellUs + "。";
  }
  return text;
}

}  // namespace zt

#include "zt/testkit/fake_host.h"

#include <windows.h>

#include <cstring>

namespace zt::testkit {

struct FakeHost::Entry {
  FakeHost* host;
  std::string name;
  int wordCount;
  Handler handler;
  Recorder recorder;
  unsigned char* code;  // the generated stdcall function
};

uint64_t DispatchCall(FakeHost::Entry* entry, const uint32_t* args) {
  Call call{entry->name, std::vector<uint32_t>(args, args + entry->wordCount)};
  // The handler is copied under the lock and run outside it, so it may call back into the host
  // without deadlock, and SetHandler may replace the stored one meanwhile.
  FakeHost::Handler handler;
  {
    std::lock_guard<std::mutex> lock(entry->host->mutex_);
    entry->host->calls_.push_back(call);
    handler = entry->handler;
  }
  // The recorder runs before the handler, so what it stores is in place before the plug-in gets
  // its answer.
  if (entry->recorder) entry->recorder(call);
  return handler ? handler(call) : 0;
}

namespace {

// Called by the generated code with the entry and the caller's frame
// (frame[0] is the return address, the argument words follow).
extern "C" uint64_t __cdecl ZtHostDispatch(FakeHost::Entry* entry, const uint32_t* frame) {
  return DispatchCall(entry, frame + 1);
}

// One page-sized block per function keeps the code simple; tests add at most
// a few hundred functions.
unsigned char* GenerateThunk(FakeHost::Entry* entry) {
  auto* code = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 32, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  unsigned char* p = code;
  auto put = [&p](std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) *p++ = b;
  };
  auto put32 = [&p](uint32_t v) {
    std::memcpy(p, &v, 4);
    p += 4;
  };
  put({0x89, 0xE0});  // mov eax, esp
  put({0x50});        // push eax          (frame)
  put({0x68});        // push imm32        (entry)
  // The entry's address is baked into the code, so the entry must stay where it is; owning it
  // through a unique_ptr lets entries_ grow without moving it.
  put32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)));
  put({0xE8});  // call rel32 ZtHostDispatch
  uint32_t target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ZtHostDispatch));
  // A relative call counts from the end of its four operand bytes, hence p + 4.
  put32(target - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p + 4)));
  // Drops the two cdecl arguments; neither this nor the return touches edx:eax, which carries the
  // 64-bit result.
  put({0x83, 0xC4, 0x08});  // add esp, 8
  put({0xC2});              // ret imm16: the callee removes its arguments
  // Three argument words give "ret 12".
  uint16_t pop = static_cast<uint16_t>(entry->wordCount * 4);
  std::memcpy(p, &pop, 2);
  p += 2;
  FlushInstructionCache(GetCurrentProcess(), code, p - code);
  return code;
}

}  // namespace

std::string TextAt(uint32_t word) {
  const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
  return p ? std::string(p) : std::string();
}

FakeHost::FakeHost() = default;

FakeHost::~FakeHost() {
  for (auto& e : entries_) VirtualFree(e->code, 0, MEM_RELEASE);
}

uint32_t FakeHost::Add(const std::string& name, int wordCount, Handler handler, Recorder recorder) {
  auto entry = std::make_unique<Entry>(
      Entry{this, name, wordCount, std::move(handler), std::move(recorder), nullptr});
  entry->code = GenerateThunk(entry.get());
  uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry->code));
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(std::move(entry));
  return address;
}

// Changes each entry of that name; a name with no entry changes nothing.
void FakeHost::SetHandler(const std::string& name, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& e : entries_) {
    if (e->name == name) e->handler = handler;
  }
}

std::string FakeHost::ApiTable() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string table = "{";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i) table += ",";
    table += "\"" + entries_[i]->name + "\":" +
             std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entries_[i]->code)));
  }
  return table + "}";
}

uint32_t FakeHost::KeepText(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  kept_.push_back(text);
  // Points into the kept copy, so the caller's own string may go away.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kept_.back().c_str()));
}

std::vector<Call> FakeHost::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<Call> FakeHost::CallsTo(const std::string& api) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Call> out;
  for (const auto& c : calls_) {
    if (c.api == api) out.push_back(c);
  }
  return out;
}

void FakeHost::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

}  // namespace zt::testkit

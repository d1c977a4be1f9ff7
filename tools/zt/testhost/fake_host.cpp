#include "zt/testhost/fake_host.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace zt::testkit {

struct FakeHost::Entry {
  FakeHost* host;
  std::string name;
  int added;  // the words it was added with
  // Read by the generated function at each call: what it takes off the stack.
  std::atomic<uint32_t> popBytes;
  Handler handler;
  Recorder recorder;
  unsigned char* code;  // the generated stdcall function
};

namespace {

static_assert(sizeof(std::atomic<uint32_t>) == 4 && std::atomic<uint32_t>::is_always_lock_free,
              "the generated code reads the count as a plain word");

// A function taking more words than its caller pushed reads the caller's
// frames; near the top of a thread's stack they may run out. The pages from
// the arguments to the stack's top are one committed region.
std::size_t WordsReadable(const uint32_t* args, std::size_t count) {
  MEMORY_BASIC_INFORMATION region;
  if (!VirtualQuery(args, &region, sizeof region) || region.State != MEM_COMMIT) return 0;
  auto top = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
  std::size_t room = (top - reinterpret_cast<uintptr_t>(args)) / 4;
  return count < room ? count : room;
}

}  // namespace

uint64_t DispatchCall(FakeHost::Entry* entry, const uint32_t* args, int wordCount) {
  // Words past those it was added with are the caller's frames, maybe fewer.
  const std::size_t read = wordCount > entry->added
                               ? WordsReadable(args, static_cast<std::size_t>(wordCount))
                               : static_cast<std::size_t>(wordCount);
  Call call{entry->name, std::vector<uint32_t>(args, args + read), wordCount,
            static_cast<uint32_t>(GetCurrentThreadId())};
  FakeHost::Handler handler;
  {
    std::lock_guard<std::mutex> lock(entry->host->mutex_);
    entry->host->calls_.push_back(call);
    handler = entry->handler;
  }
  if (entry->recorder) entry->recorder(call);
  return handler ? handler(call) : 0;
}

namespace {

// Called by the generated code with the entry, the caller's frame (frame[0]
// is the return address, the argument words follow) and the bytes the
// function removes on this call.
extern "C" uint64_t __cdecl ZtHostDispatch(FakeHost::Entry* entry, const uint32_t* frame,
                                           uint32_t popBytes) {
  return DispatchCall(entry, frame + 1, static_cast<int>(popBytes / 4));
}

// One page-sized block per function keeps the code simple; tests add at most
// a few hundred functions.
unsigned char* GenerateThunk(FakeHost::Entry* entry) {
  auto* code = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 64, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  unsigned char* p = code;
  auto put = [&p](std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) *p++ = b;
  };
  auto put32 = [&p](uint32_t v) {
    std::memcpy(p, &v, 4);
    p += 4;
  };
  // The count is read once per call, so that it can change between calls
  // and a call records the words it removes. A copy is kept below the
  // dispatcher's arguments: a C function may overwrite its own.
  put({0x89, 0xE0});  // mov eax, esp
  put({0xFF, 0x35});  // push [imm32]      (popBytes, kept)
  put32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&entry->popBytes)));
  put({0xFF, 0x34, 0x24});  // push [esp]  (popBytes)
  put({0x50});              // push eax    (frame)
  put({0x68});              // push imm32  (entry)
  put32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)));
  put({0xE8});  // call rel32 ZtHostDispatch
  uint32_t target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ZtHostDispatch));
  put32(target - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p + 4)));
  put({0x83, 0xC4, 0x0C});  // add esp, 12 (the dispatcher's arguments)
  // The callee removes its arguments, as `ret imm16` would with the kept count.
  put({0x8B, 0x4C, 0x24, 0x04});  // mov ecx, [esp+4]   (the return address)
  put({0x03, 0x24, 0x24});        // add esp, [esp]     (the arguments)
  put({0x83, 0xC4, 0x08});        // add esp, 8         (the count, the return address)
  put({0xFF, 0xE1});              // jmp ecx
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
  // Built in place: the count is atomic, and the entry never moves.
  std::unique_ptr<Entry> entry(new Entry{this, name, wordCount,
                                         static_cast<uint32_t>(4 * wordCount), std::move(handler),
                                         std::move(recorder), nullptr});
  entry->code = GenerateThunk(entry.get());
  uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry->code));
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(std::move(entry));
  return address;
}

void FakeHost::SetHandler(const std::string& name, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& e : entries_) {
    if (e->name == name) e->handler = handler;
  }
}

void FakeHost::SetWordCount(const std::string& name, int wordCount) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& e : entries_) {
    if (e->name == name) e->popBytes.store(static_cast<uint32_t>(4 * wordCount));
  }
}

std::optional<int> FakeHost::WordCount(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& e : entries_) {
    if (e->name == name) return static_cast<int>(e->popBytes.load() / 4);
  }
  return std::nullopt;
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

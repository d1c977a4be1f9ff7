#include "zt/testhost/measured_call.h"

#include <cstddef>

namespace {

// Where the thunk finds its own frame again after a callee that may have
// changed every register, the stack pointer included. Per thread, and a
// chain, since a call may nest in another (a modal window's loop).
struct Frame {
  uint32_t stackBeforeCall;
  Frame* previous;
  uint32_t value;
  uint32_t after[4];  // ebx, esi, edi, ebp as the callee left them
  int32_t removed;
  uint32_t framePointer;  // the thunk's own ebp
};

static_assert(offsetof(Frame, removed) == 28 && offsetof(Frame, framePointer) == 32,
              "the thunk below writes the frame at these offsets");

thread_local Frame* top = nullptr;

constexpr uint32_t kMarkers[4] = {0x0B0B0B0B, 0x05050505, 0x0D0D0D0D, 0x0E0E0E0E};
constexpr const char* kRegisterNames[4] = {"ebx", "esi", "edi", "ebp"};

}  // namespace

extern "C" {
Frame** ZtMeasureTop() { return &top; }
uint32_t ZtCallMeasured(uint32_t address, const uint32_t* words, uint32_t count, Frame* frame);
}

// Pushes the words last to first and calls with markers in ebx, esi, edi
// and ebp. The frame is linked in a thread-local chain before the call and
// found through it afterwards; 256 bytes below it absorb a callee that takes
// more off the stack than it was given.
asm(R"(
  .text
  .globl _ZtCallMeasured
_ZtCallMeasured:
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  call _ZtMeasureTop
  movl 20(%ebp), %ecx
  movl (%eax), %edx
  movl %edx, 4(%ecx)
  movl %ecx, (%eax)
  movl %ebp, 32(%ecx)
  subl $256, %esp
  movl 16(%ebp), %ecx
  movl 12(%ebp), %esi
1:
  testl %ecx, %ecx
  jz 2f
  decl %ecx
  pushl (%esi,%ecx,4)
  jmp 1b
2:
  movl 20(%ebp), %ecx
  movl %esp, (%ecx)
  movl 8(%ebp), %eax
  movl $0x0B0B0B0B, %ebx
  movl $0x05050505, %esi
  movl $0x0D0D0D0D, %edi
  movl $0x0E0E0E0E, %ebp
  call *%eax
  pushl %ebp
  pushl %edi
  pushl %esi
  pushl %ebx
  pushl %eax
  call _ZtMeasureTop
  movl (%eax), %ecx
  leal 20(%esp), %edx
  subl (%ecx), %edx
  movl %edx, 28(%ecx)
  popl %edx
  movl %edx, 8(%ecx)
  popl %edx
  movl %edx, 12(%ecx)
  popl %edx
  movl %edx, 16(%ecx)
  popl %edx
  movl %edx, 20(%ecx)
  popl %edx
  movl %edx, 24(%ecx)
  movl 4(%ecx), %edx
  movl %edx, (%eax)
  movl 8(%ecx), %eax
  movl 32(%ecx), %ebp
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret
)");

namespace zt::testkit {

MeasuredCall CallMeasured(uint32_t address, const std::vector<uint32_t>& words) {
  Frame frame = {};
  MeasuredCall call;
  call.value = ZtCallMeasured(address, words.data(), static_cast<uint32_t>(words.size()), &frame);
  call.removedBytes = frame.removed;
  for (int r = 0; r < 4; ++r) {
    if (frame.after[r] == kMarkers[r]) continue;
    if (!call.changedRegisters.empty()) call.changedRegisters += ", ";
    call.changedRegisters += kRegisterNames[r];
  }
  call.registersKept = call.changedRegisters.empty();
  return call;
}

}  // namespace zt::testkit

#include "testhost/measured_call.h"

extern "C" uint32_t ZtCallMeasured(uint32_t address, const uint32_t* words, uint32_t count,
                                   int32_t* removed, uint32_t* kept);

// Pushes the words last to first and calls. esi keeps the stack pointer
// from just before the call, so the difference afterwards is what the
// callee removed; ebx and edi carry markers through the call. The frame
// pointer restores the stack whatever the callee left.
asm(R"(
  .text
  .globl _ZtCallMeasured
_ZtCallMeasured:
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  movl 16(%ebp), %ecx
  movl 12(%ebp), %esi
1:
  testl %ecx, %ecx
  jz 2f
  decl %ecx
  pushl (%esi,%ecx,4)
  jmp 1b
2:
  movl %esp, %esi
  movl $0x0B0B0B0B, %ebx
  movl $0x0D0D0D0D, %edi
  call *8(%ebp)
  movl %esp, %ecx
  subl %esi, %ecx
  movl 20(%ebp), %edx
  movl %ecx, (%edx)
  xorl %ecx, %ecx
  cmpl $0x0B0B0B0B, %ebx
  jne 3f
  cmpl $0x0D0D0D0D, %edi
  jne 3f
  incl %ecx
3:
  movl 24(%ebp), %edx
  movl %ecx, (%edx)
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret
)");

namespace zthost {

MeasuredCall CallMeasured(uint32_t address, const std::vector<uint32_t>& words) {
  MeasuredCall call;
  uint32_t kept = 0;
  call.value = ZtCallMeasured(address, words.data(), static_cast<uint32_t>(words.size()),
                              &call.removedBytes, &kept);
  call.registersKept = kept != 0;
  return call;
}

}  // namespace zthost

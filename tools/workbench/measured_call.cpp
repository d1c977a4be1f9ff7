#include "measured_call.h"

#include <vector>

extern "C" uint32_t ZtCallMeasured(uint32_t address, const uint32_t* args, uint32_t count,
                                   int32_t* removed);

// Pushes the words last to first, calls, and compares the stack pointer
// after the return with the one before the call. ebx carries it across the
// call: the callee has to preserve it under both conventions.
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
  movl %esp, %ebx
  call *8(%ebp)
  movl %esp, %ecx
  subl %ebx, %ecx
  movl 20(%ebp), %edx
  movl %ecx, (%edx)
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret
)");

namespace workbench {

MeasuredResult CallMeasured(uint32_t address, std::initializer_list<uint32_t> args) {
  std::vector<uint32_t> words(args);
  int32_t removed = 0;
  uint32_t value = ZtCallMeasured(address, words.data(), static_cast<uint32_t>(words.size()),
                                  &removed);
  return {value, removed};
}

}  // namespace workbench

#include "stack_probe.h"

// ebx and edi carry markers through the call; esi keeps the stack pointer
// from before it, so the difference afterwards is the imbalance.
asm(R"(
    .text
    .globl _ZtCallMeasuringStack
_ZtCallMeasuringStack:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    movl 24(%esp), %ecx
    movl %esp, %esi
    movl $0x0B0B0B0B, %ebx
    movl $0x0D0D0D0D, %edi
    pushl %ecx
    call *%eax
    addl $4, %esp
    movl %esp, %eax
    subl %esi, %eax
    cmpl $0x0B0B0B0B, %ebx
    jne 1f
    cmpl $0x0D0D0D0D, %edi
    je 2f
1:  movl $0x7FFFFFFF, %eax
2:  movl %esi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

// The guarded call of a host function (32-bit Windows, GNU as).
//
//   uint64_t __fastcall ZtGuardedHostCallN(uint32_t address, const char* key,
//                                          HostCallCheck* check,
//                                          uint32_t word1, ..., uint32_t wordN);
//
// One entry per count N of argument words (0 to 16, host_call.h): each calls
// the standard-call function at `address` with the key and its N words, and
// returns what it left in edx:eax. The words come as the entry's own stack
// arguments and the count is fixed in its code, so that the caller stores
// nothing but the words and the routine has no loop: this runs on every
// call of the host. A host function whose argument list differs from ours
// removes another number of words than we pushed, and a faulty one may
// change any register, so the routine trusts nothing the callee leaves but
// eax and edx:
//
//  - Sixteen zero words lie between the arguments and this routine's frame:
//    a function taking more words than were pushed reads zeros, and what it
//    writes into its arguments lands there, not in the caller's frame.
//    One taking more than sixteen words more still only moves esp, unless
//    it writes beyond the margin too; that, and a zero taken as an address,
//    the guard does not cover.
//  - The frame is linked into a per-thread chain before the call, so that
//    afterwards it is found again through fs: alone, whatever esp and ebp
//    then hold. A chain, because the host function may call back into the
//    plug-in, which calls the host again.
//  - Afterwards esp, ebx, esi, edi and ebp are compared with what they must
//    be. All equal: the fast way out. Otherwise the routine fills `check`
//    (faulty, the bytes the callee removed, the registers it changed: bit 0
//    ebx, 1 esi, 2 edi, 3 ebp), restores all of them and returns; edx:eax
//    then mean nothing. The check is written only then.
//
// The host function is called with the caller's own callee-saved registers,
// so that on the fast way out they are only compared, never reloaded.
//
// The chain's head is a TLS slot of this library (guard_thread_slot.cpp):
// its cell is at fs:[ZtGuardSlotBase] + ZtGuardSlotOffset, fs:[0x18] being
// the TEB's own address for the first 64 slots, fs:[0xF94] the thread's
// expansion array for the others. ZtGuardSlotBase is 0 until the slot is
// allocated, and the expansion array is missing on a thread that never set
// a slot beyond 64: either way ZtGuardPrepareThread is called and the search
// begins again. Should it fail (no slot left), the call is made unguarded.

#define MARGIN_WORDS 16
#define MARGIN (4 * MARGIN_WORDS)

// The frame, from F, the address the slot holds during the call.
#define F_PREVIOUS 0  // what the slot held before: the enclosing call's frame
#define F_EDI 4       // the caller's callee-saved registers
#define F_ESI 8
#define F_EBX 12
#define F_EBP 16
#define F_RETURN 20
#define F_CHECK 24    // the entry's stack arguments: the check, then the words
#define F_WORDS 28

// HostCallCheck (host_call.h).
#define CHECK_FAULTY 0
#define CHECK_REMOVED 4
#define CHECK_REGISTERS 8

        .intel_syntax noprefix
        .text

// ecx = the address of this thread's slot cell; eax, edx untouched.
.macro SLOT_CELL
        mov ecx, DWORD PTR _ZtGuardSlotBase
        mov ecx, DWORD PTR fs:[ecx]
        add ecx, DWORD PTR _ZtGuardSlotOffset
.endm

// The entry for `count` words; `bytes` is what its name says fastcall
// takes: 12 + 4 * count. ecx = the address, edx = the key.
.macro GUARDED_CALL count, bytes
        .globl @ZtGuardedHostCall\count\()@\bytes
        .def @ZtGuardedHostCall\count\()@\bytes; .scl 2; .type 32; .endef
@ZtGuardedHostCall\count\()@\bytes:
        push ebp
        push ebx
        push esi
        push edi
.Lfind_slot\@:
        mov eax, DWORD PTR _ZtGuardSlotBase
        test eax, eax
        jz .Lprepare\@
        mov eax, DWORD PTR fs:[eax]
        test eax, eax
        jz .Lprepare\@
        add eax, DWORD PTR _ZtGuardSlotOffset
        push DWORD PTR [eax]            // F_PREVIOUS
        mov DWORD PTR [eax], esp        // this frame is the thread's innermost
        sub esp, MARGIN                 // the margin, zeroed 16 bytes at a
        xorps xmm0, xmm0                // time (SSE: any x86 Windows runs on)
        movups XMMWORD PTR [esp], xmm0
        movups XMMWORD PTR [esp + 16], xmm0
        movups XMMWORD PTR [esp + 32], xmm0
        movups XMMWORD PTR [esp + 48], xmm0
        // The words last to first: each push moves the next one down to
        // the same distance from esp.
        .rept \count
        push DWORD PTR [esp + MARGIN + F_WORDS + 4 * \count - 4]
        .endr
        push edx
        call ecx

        SLOT_CELL
        add esp, MARGIN                 // F, if the callee removed what it got
        cmp esp, DWORD PTR [ecx]
        jne .Lfault\@
        cmp edi, DWORD PTR [esp + F_EDI]
        jne .Lfault\@
        cmp esi, DWORD PTR [esp + F_ESI]
        jne .Lfault\@
        cmp ebx, DWORD PTR [esp + F_EBX]
        jne .Lfault\@
        cmp ebp, DWORD PTR [esp + F_EBP]
        jne .Lfault\@
.Lunlink\@:
        pop DWORD PTR [ecx]
        add esp, F_RETURN - F_EDI
        ret 4 + 4 * \count

// esp is F again from the second instruction on, so the stack may be used.
.Lfault\@:
        mov eax, esp
        mov esp, DWORD PTR [ecx]
        push 4 + 4 * \count
        call .Lfault
        jmp .Lunlink\@

.Lprepare\@:
        call .Lprepare
        test eax, eax
        jnz .Lfind_slot\@
        // No slot: the call as an unguarded one would make it.
        .rept \count
        push DWORD PTR [esp + F_WORDS - 4 + 4 * \count - 4]
        .endr
        push edx
        call ecx
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret 4 + 4 * \count
.endm

        GUARDED_CALL 0, 12
        GUARDED_CALL 1, 16
        GUARDED_CALL 2, 20
        GUARDED_CALL 3, 24
        GUARDED_CALL 4, 28
        GUARDED_CALL 5, 32
        GUARDED_CALL 6, 36
        GUARDED_CALL 7, 40
        GUARDED_CALL 8, 44
        GUARDED_CALL 9, 48
        GUARDED_CALL 10, 52
        GUARDED_CALL 11, 56
        GUARDED_CALL 12, 60
        GUARDED_CALL 13, 64
        GUARDED_CALL 14, 68
        GUARDED_CALL 15, 72
        GUARDED_CALL 16, 76

// The faulty call's report. [esp + 4] = the bytes the entry passed (the
// key included), F = esp + 8; eax = the esp the callee left, plus MARGIN;
// ebx, esi, edi, ebp as the callee left them. Fills the check, restores
// those four and returns with ecx = the slot cell.
.Lfault:
        lea ecx, [esp + 8]              // F
        // Removed = esp then - esp at the call, which was
        // F - MARGIN - passed; the return address is not counted.
        sub eax, ecx
        add eax, DWORD PTR [esp + 4]
        mov edx, DWORD PTR [ecx + F_CHECK]
        mov DWORD PTR [edx + CHECK_REMOVED], eax
        xor eax, eax
        cmp ebx, DWORD PTR [ecx + F_EBX]
        je 1f
        or eax, 1
1:      cmp esi, DWORD PTR [ecx + F_ESI]
        je 2f
        or eax, 2
2:      cmp edi, DWORD PTR [ecx + F_EDI]
        je 3f
        or eax, 4
3:      cmp ebp, DWORD PTR [ecx + F_EBP]
        je 4f
        or eax, 8
4:      mov DWORD PTR [edx + CHECK_REGISTERS], eax
        mov DWORD PTR [edx + CHECK_FAULTY], 1
        mov edi, DWORD PTR [ecx + F_EDI]
        mov esi, DWORD PTR [ecx + F_ESI]
        mov ebx, DWORD PTR [ecx + F_EBX]
        mov ebp, DWORD PTR [ecx + F_EBP]
        SLOT_CELL
        ret 4

// Makes the slot reachable; eax = 0 when there is none. Keeps ecx and edx.
.Lprepare:
        push ecx
        push edx
        call _ZtGuardPrepareThread
        pop edx
        pop ecx
        ret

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
//    plug-in, which calls the host again. The host may also leave such an
//    inner call by a jump (longjmp, or its own exception handling unwinding
//    past us) and reuse its stack: the chain's head then names a dead frame,
//    which is never read. A call made within another is therefore recorded
//    in per-thread memory too (guard_thread_slot.cpp: the frames of the
//    calls within the thread's outermost one, by depth) and returns to a
//    return point of its depth, which tells it its record. The outermost
//    call is the fast way: it keeps only the head, is recorded by the
//    first call made within it, and finds its frame in the head whenever
//    nothing is recorded.
//  - Afterwards esp, ebx, esi, edi and ebp are compared with what they must
//    be, the frame being the head. All equal: the fast way out. Otherwise
//    the routine takes its frame from its record (the head when nothing is
//    recorded) and compares again: equal now, only a call within it was
//    left by a jump, and the result stands. Else the call was faulty: the
//    routine fills `check` (faulty, the bytes the callee removed, the
//    registers it changed: bit 0 ebx, 1 esi, 2 edi, 3 ebp), restores all of
//    them and returns; edx:eax then mean nothing. The check is written only
//    then.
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
// The record of calls within calls is reached the same way through a second
// slot (ZtGuardChainBase, ZtGuardChainOffset): a thread without one has
// recorded nothing. A call within calls deeper than the record holds, or
// one for which no record can be made, is made unguarded.

#define MARGIN_WORDS 16
#define MARGIN (4 * MARGIN_WORDS)

// The frame, from F, the address the slot holds during the call.
#define F_PREVIOUS 0  // the enclosing call's frame, the head again afterwards
#define F_EDI 4       // the caller's callee-saved registers
#define F_ESI 8
#define F_EBX 12
#define F_EBP 16
#define F_RETURN 20
#define F_CHECK 24    // the entry's stack arguments: the check, then the words
#define F_WORDS 28

// The thread's record: the number of calls recorded, then the frame of the
// call at each depth from 1 (the outermost) on, 4 bytes each.
#define CHAIN_DEPTH 32
#define CHAIN_TOP 0

// Each return point of a depth: call ecx; mov ecx, imm32; jmp rel32.
#define RETURN_POINT_BYTES 16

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

// After the callee returned: esp back to F (if it removed what it got) and
// ecx = the slot cell; on to \mismatch unless the head is F and the
// registers the callee must keep are as F holds them.
.macro FRAME_INTACT mismatch
        SLOT_CELL
        add esp, MARGIN
        cmp esp, DWORD PTR [ecx]
        jne \mismatch
        cmp edi, DWORD PTR [esp + F_EDI]
        jne \mismatch
        cmp esi, DWORD PTR [esp + F_ESI]
        jne \mismatch
        cmp ebx, DWORD PTR [esp + F_EBX]
        jne \mismatch
        cmp ebp, DWORD PTR [esp + F_EBP]
        jne \mismatch
.endm

// \reg = this thread's record; to \none when it has none.
.macro THREAD_CHAIN reg, none
        mov \reg, DWORD PTR _ZtGuardChainBase
        test \reg, \reg
        jz \none
        mov \reg, DWORD PTR fs:[\reg]
        test \reg, \reg
        jz \none
        add \reg, DWORD PTR _ZtGuardChainOffset
        mov \reg, DWORD PTR [\reg]
        test \reg, \reg
        jz \none
.endm

// From esp = F: the margin, zeroed 16 bytes at a time (SSE: any x86
// Windows runs on), then the words last to first (each push moves the next
// one down to the same distance from esp), then the key.
.macro ARGUMENTS count
        sub esp, MARGIN
        xorps xmm0, xmm0
        movups XMMWORD PTR [esp], xmm0
        movups XMMWORD PTR [esp + 16], xmm0
        movups XMMWORD PTR [esp + 32], xmm0
        movups XMMWORD PTR [esp + 48], xmm0
        .rept \count
        push DWORD PTR [esp + MARGIN + F_WORDS + 4 * \count - 4]
        .endr
        push edx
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
        cmp DWORD PTR [eax], 0
        jne .Lwithin\@
        push 0                          // F_PREVIOUS: the thread's outermost call
        mov DWORD PTR [eax], esp        // this frame is the thread's innermost
.Louter\@:
        ARGUMENTS \count
        call ecx                        // the return point of depth 1

        FRAME_INTACT .Louter_check\@
        pop DWORD PTR [ecx]
        add esp, F_RETURN - F_EDI
        ret 4 + 4 * \count

.Louter_check\@:
        mov ecx, 1
        jmp .Lcheck\@

// A head is linked: this call is made within another, or the head was left
// by a jump. ZtGuardEnter records the frame, links it and gives its depth.
.Lwithin\@:
        push 0                          // F_PREVIOUS, which ZtGuardEnter sets
        push ecx
        push edx
        push DWORD PTR [eax]
        lea eax, [esp + 12]             // F
        push eax
        call _ZtGuardEnter
        add esp, 8
        pop edx
        pop ecx
        cmp eax, 1
        je .Louter\@
        jb .Lunlinked\@
        ARGUMENTS \count
        shl eax, 4
        add eax, OFFSET .Lreturn_points\@ - 2 * RETURN_POINT_BYTES
        jmp eax

// The return points of depths 2 on; ecx = the depth.
        .balign RETURN_POINT_BYTES
.Lreturn_points\@:
        depth = 2
        .rept CHAIN_DEPTH - 1
        .balign RETURN_POINT_BYTES
        call ecx
        mov ecx, depth
        jmp .Linner_returned\@
        depth = depth + 1
        .endr

.Linner_returned\@:
        movd xmm1, ecx
        FRAME_INTACT .Linner_check\@
        movd ecx, xmm1
        push esp
        call .Lleave
        add esp, F_RETURN
        ret 4 + 4 * \count

.Linner_check\@:
        movd ecx, xmm1
// The head is not this frame, or a register changed. ecx = the depth,
// edx:eax = the result, esp = what the callee left, plus MARGIN.
.Lcheck\@:
        movd xmm2, eax
        movd xmm3, edx
        mov eax, esp
        THREAD_CHAIN edx, .Lhead_frame\@
        cmp ecx, DWORD PTR [edx + CHAIN_TOP]
        ja .Lhead_frame\@
        mov esp, DWORD PTR [edx + 4 * ecx]
        jmp .Lown_frame\@
.Lhead_frame\@:                         // nothing recorded: the head is this frame
        mov edx, DWORD PTR _ZtGuardSlotBase
        mov edx, DWORD PTR fs:[edx]
        add edx, DWORD PTR _ZtGuardSlotOffset
        mov esp, DWORD PTR [edx]
// esp = F, this call's own frame, so the stack may be used.
.Lown_frame\@:
        push ecx
        lea edx, [esp + 4]
        cmp eax, edx
        jne .Lfaulty\@
        cmp edi, DWORD PTR [esp + 4 + F_EDI]
        jne .Lfaulty\@
        cmp esi, DWORD PTR [esp + 4 + F_ESI]
        jne .Lfaulty\@
        cmp ebx, DWORD PTR [esp + 4 + F_EBX]
        jne .Lfaulty\@
        cmp ebp, DWORD PTR [esp + 4 + F_EBP]
        jne .Lfaulty\@
        // The call kept to its list: only a call within it was left by a
        // jump, and the result stands.
        movd eax, xmm2
        movd edx, xmm3
        jmp .Lchecked\@
.Lfaulty\@:
        push 4 + 4 * \count
        call .Lfault
.Lchecked\@:
        pop ecx
        push esp
        call .Lleave
        add esp, F_RETURN
        ret 4 + 4 * \count

.Lprepare\@:
        call .Lprepare
        test eax, eax
        jnz .Lfind_slot\@
        jmp .Lunguarded\@
.Lunlinked\@:
        add esp, 4
// No slot, or no record: the call as an unguarded one would make it.
.Lunguarded\@:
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
// key included), [esp + 8] = the depth, F = esp + 12; eax = the esp the
// callee left, plus MARGIN; ebx, esi, edi, ebp as the callee left them.
// Fills the check and restores those four.
.Lfault:
        lea ecx, [esp + 12]             // F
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
        ret 4

// Unlinks the call of depth ecx whose frame is F = [esp + 4]: the head is
// its previous one again, and the record ends below it. The outermost call
// is recorded only while a call within it lasts. Keeps eax and edx.
.Lleave:
        push eax
        push edx
        mov eax, DWORD PTR [esp + 12]
        mov eax, DWORD PTR [eax + F_PREVIOUS]
        mov edx, DWORD PTR _ZtGuardSlotBase
        mov edx, DWORD PTR fs:[edx]
        add edx, DWORD PTR _ZtGuardSlotOffset
        mov DWORD PTR [edx], eax
        THREAD_CHAIN edx, 2f
        lea eax, [ecx - 1]
        cmp ecx, 2
        ja 1f
        xor eax, eax
1:      cmp eax, DWORD PTR [edx + CHAIN_TOP]
        je 2f                           // as it was: a spent record is not written
        mov DWORD PTR [edx + CHAIN_TOP], eax
2:      pop edx
        pop eax
        ret 4

// Makes the slot reachable; eax = 0 when there is none. Keeps ecx and edx.
.Lprepare:
        push ecx
        push edx
        call _ZtGuardPrepareThread
        pop edx
        pop ecx
        ret

// The record's depth, for guard_thread_slot.cpp.
        .section .rdata, "dr"
        .balign 4
        .globl _ZtGuardChainDepth
_ZtGuardChainDepth:
        .long CHAIN_DEPTH

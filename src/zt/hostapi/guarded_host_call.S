// The guarded call of a host function (32-bit Windows, GNU as).
//
//   uint64_t __fastcall ZtGuardedHostCall(uint32_t address, const char* key,
//                                         HostCallBlock* block);
//
// Calls the standard-call function at `address` with the key and the
// block's `count` words, and returns what it left in edx:eax. A host
// function whose argument list differs from ours removes another number of
// words than we pushed, and a faulty one may change any register, so the
// routine trusts nothing the callee leaves but eax and edx:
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
//    be. All equal: the fast way out. Otherwise the routine fills the
//    block's check (faulty, the bytes the callee removed, the registers it
//    changed: bit 0 ebx, 1 esi, 2 edi, 3 ebp), restores all of them and
//    returns; edx:eax then mean nothing. The check is written only then.
//
// Fastcall (address in ecx, key in edx, the block on the stack) and the
// count in the block keep the caller's stores few: this runs on every call
// of the host.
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

// The frame, from F, the address the slot holds during the call; ebp holds
// F + F_EBP meanwhile.
#define F_PREVIOUS 0  // what the slot held before: the enclosing call's frame,
                      // also in ebx during the call
#define F_EDI 4       // the caller's callee-saved registers
#define F_ESI 8
#define F_EBX 12
#define F_EBP 16
#define F_BLOCK 24    // this routine's stack argument, behind its return address

// HostCallBlock (host_call.h).
#define BLOCK_CHECK 0
#define BLOCK_COUNT 4
#define BLOCK_WORDS 8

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

// Pushes the words last to first, then the key (edi), and calls the
// address (esi) with esi and edi the caller's again; ebp = F + F_EBP.
.macro PUSH_ARGUMENTS_AND_CALL
        mov edx, DWORD PTR [ebp + F_BLOCK - F_EBP]
        mov ecx, DWORD PTR [edx + BLOCK_COUNT]
        test ecx, ecx
        jz 2f
1:      push DWORD PTR [edx + BLOCK_WORDS + ecx * 4 - 4]
        dec ecx
        jnz 1b
2:      push edi
        mov eax, esi
        mov esi, DWORD PTR [ebp + F_ESI - F_EBP]
        mov edi, DWORD PTR [ebp + F_EDI - F_EBP]
        call eax
.endm

        .globl @ZtGuardedHostCall@12
        .def @ZtGuardedHostCall@12; .scl 2; .type 32; .endef
@ZtGuardedHostCall@12:
        push ebp
        mov ebp, esp
        push ebx
        push esi
        push edi
        mov esi, ecx                    // the address
        mov edi, edx                    // the key
.Lfind_slot:
        mov ecx, DWORD PTR _ZtGuardSlotBase
        test ecx, ecx
        jz .Lprepare
        mov ecx, DWORD PTR fs:[ecx]
        test ecx, ecx
        jz .Lprepare
        add ecx, DWORD PTR _ZtGuardSlotOffset
        // ebx carries the previous head through the call, and F_PREVIOUS a
        // copy: the fast way out unlinks from the register once ebx is found
        // unchanged, so calls in a row do not wait on the slot's round trip
        // through memory.
        mov ebx, DWORD PTR [ecx]
        push ebx                        // F_PREVIOUS
        mov DWORD PTR [ecx], esp        // this frame is the thread's innermost
        sub esp, MARGIN                 // the margin, zeroed 16 bytes at a
        xorps xmm0, xmm0                // time (SSE: any x86 Windows runs on)
        movups XMMWORD PTR [esp], xmm0
        movups XMMWORD PTR [esp + 16], xmm0
        movups XMMWORD PTR [esp + 32], xmm0
        movups XMMWORD PTR [esp + 48], xmm0
        PUSH_ARGUMENTS_AND_CALL

        // Balanced: esp is F - MARGIN, ebx the previous head, esi and edi the
        // caller's, ebp F + F_EBP.
        SLOT_CELL
        add esp, MARGIN
        cmp esp, DWORD PTR [ecx]
        jne .Lfault_in_margin
        cmp ebx, DWORD PTR [esp + F_PREVIOUS]
        jne .Lfault_in_margin
        cmp esi, DWORD PTR [esp + F_ESI]
        jne .Lfault_in_margin
        cmp edi, DWORD PTR [esp + F_EDI]
        jne .Lfault_in_margin
        lea edi, [esp + F_EBP]          // edi is the caller's, popped below
        cmp ebp, edi
        jne .Lfault_in_ebp
        mov DWORD PTR [ecx], ebx        // unlink
        add esp, 4
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret 4

.Lfault_in_ebp:
        mov edi, DWORD PTR [esp + F_EDI]
.Lfault_in_margin:
        sub esp, MARGIN
// Only eax, edx and ecx are free here: the callee-saved registers are
// compared before they are used.
.Lfault:
        SLOT_CELL
        mov ecx, DWORD PTR [ecx]        // F
        xor eax, eax
        cmp ebx, DWORD PTR [ecx + F_PREVIOUS]
        je 1f
        or eax, 1
1:      cmp esi, DWORD PTR [ecx + F_ESI]
        je 2f
        or eax, 2
2:      cmp edi, DWORD PTR [ecx + F_EDI]
        je 3f
        or eax, 4
3:      lea ebx, [ecx + F_EBP]
        cmp ebp, ebx
        je 4f
        or eax, 8
4:      mov edx, DWORD PTR [ecx + F_BLOCK]
        mov ebx, DWORD PTR [edx + BLOCK_COUNT]
        mov edx, DWORD PTR [edx + BLOCK_CHECK]
        mov DWORD PTR [edx + CHECK_REGISTERS], eax
        // Removed = esp now - esp at the call, which was
        // F - MARGIN - 4 * (count + 1); the return address is not counted.
        mov eax, esp
        sub eax, ecx
        lea eax, [eax + ebx * 4 + MARGIN + 4]
        mov DWORD PTR [edx + CHECK_REMOVED], eax
        mov DWORD PTR [edx + CHECK_FAULTY], 1
        mov esp, ecx                    // esp = F, ebp = F + F_EBP again
        lea ebp, [ecx + F_EBP]
        SLOT_CELL
        pop DWORD PTR [ecx]             // unlink
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret 4

.Lprepare:
        call _ZtGuardPrepareThread
        test eax, eax
        jnz .Lfind_slot
        // No slot: the call as an unguarded one would make it.
        PUSH_ARGUMENTS_AND_CALL
        lea esp, [ebp - 12]
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret 4

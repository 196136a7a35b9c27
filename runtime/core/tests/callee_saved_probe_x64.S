// callee_saved_probe_x64.S: p_probe_callee_saved, which calls a function with known values in
// every register the Win64 convention leaves to the caller (rbx, rbp, rsi, rdi, r12-r15,
// xmm6-xmm15) and writes what those registers hold when the function has returned.
//
//   void p_probe_callee_saved(void (*fn)(void*), void* arg, const uint64_t planted[28],
//                             uint64_t seen[28]);
//
// planted and seen: rbx, rbp, rsi, rdi, r12, r13, r14, r15 (one quadword each), then xmm6 to
// xmm15 (two quadwords each, low first). x86_64 Windows only.

        .text
        .globl  p_probe_callee_saved
        .def    p_probe_callee_saved; .scl 2; .type 32; .endef
        .seh_proc p_probe_callee_saved
p_probe_callee_saved:
        // Keep this routine's own caller whole: save everything it is about to overwrite.
        pushq   %rbp
        .seh_pushreg %rbp
        pushq   %rbx
        .seh_pushreg %rbx
        pushq   %rsi
        .seh_pushreg %rsi
        pushq   %rdi
        .seh_pushreg %rdi
        pushq   %r12
        .seh_pushreg %r12
        pushq   %r13
        .seh_pushreg %r13
        pushq   %r14
        .seh_pushreg %r14
        pushq   %r15
        .seh_pushreg %r15
        // 32 bytes of home space for the callee, 10 x 16 for xmm6-xmm15, 8 for seen, 8 to
        // bring rsp to a multiple of 16 (8 pushes and the return address leave it at 8).
        subq    $216, %rsp
        .seh_stackalloc 216
        movaps  %xmm6, 32(%rsp)
        .seh_savexmm %xmm6, 32
        movaps  %xmm7, 48(%rsp)
        .seh_savexmm %xmm7, 48
        movaps  %xmm8, 64(%rsp)
        .seh_savexmm %xmm8, 64
        movaps  %xmm9, 80(%rsp)
        .seh_savexmm %xmm9, 80
        movaps  %xmm10, 96(%rsp)
        .seh_savexmm %xmm10, 96
        movaps  %xmm11, 112(%rsp)
        .seh_savexmm %xmm11, 112
        movaps  %xmm12, 128(%rsp)
        .seh_savexmm %xmm12, 128
        movaps  %xmm13, 144(%rsp)
        .seh_savexmm %xmm13, 144
        movaps  %xmm14, 160(%rsp)
        .seh_savexmm %xmm14, 160
        movaps  %xmm15, 176(%rsp)
        .seh_savexmm %xmm15, 176
        .seh_endprologue

        movq    %r9, 192(%rsp)          // seen, for after the call
        movq    %rcx, %rax              // fn
        movq    %rdx, %rcx              // its argument
        movq    0(%r8), %rbx
        movq    8(%r8), %rbp
        movq    16(%r8), %rsi
        movq    24(%r8), %rdi
        movq    32(%r8), %r12
        movq    40(%r8), %r13
        movq    48(%r8), %r14
        movq    56(%r8), %r15
        movdqu  64(%r8), %xmm6
        movdqu  80(%r8), %xmm7
        movdqu  96(%r8), %xmm8
        movdqu  112(%r8), %xmm9
        movdqu  128(%r8), %xmm10
        movdqu  144(%r8), %xmm11
        movdqu  160(%r8), %xmm12
        movdqu  176(%r8), %xmm13
        movdqu  192(%r8), %xmm14
        movdqu  208(%r8), %xmm15
        callq   *%rax

        movq    192(%rsp), %rax
        movq    %rbx, 0(%rax)
        movq    %rbp, 8(%rax)
        movq    %rsi, 16(%rax)
        movq    %rdi, 24(%rax)
        movq    %r12, 32(%rax)
        movq    %r13, 40(%rax)
        movq    %r14, 48(%rax)
        movq    %r15, 56(%rax)
        movdqu  %xmm6, 64(%rax)
        movdqu  %xmm7, 80(%rax)
        movdqu  %xmm8, 96(%rax)
        movdqu  %xmm9, 112(%rax)
        movdqu  %xmm10, 128(%rax)
        movdqu  %xmm11, 144(%rax)
        movdqu  %xmm12, 160(%rax)
        movdqu  %xmm13, 176(%rax)
        movdqu  %xmm14, 192(%rax)
        movdqu  %xmm15, 208(%rax)

        movaps  32(%rsp), %xmm6
        movaps  48(%rsp), %xmm7
        movaps  64(%rsp), %xmm8
        movaps  80(%rsp), %xmm9
        movaps  96(%rsp), %xmm10
        movaps  112(%rsp), %xmm11
        movaps  128(%rsp), %xmm12
        movaps  144(%rsp), %xmm13
        movaps  160(%rsp), %xmm14
        movaps  176(%rsp), %xmm15
        addq    $216, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rdi
        popq    %rsi
        popq    %rbx
        popq    %rbp
        retq
        .seh_endproc

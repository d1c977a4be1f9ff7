// Without message boxes the report goes to the standard error stream.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "zt/runtime/fault_platform.h"

namespace zt {

void ShowFaultBox(const char* text, const char* title, uint32_t style) {
  std::fprintf(stderr, "== %s (style 0x%X) ==\n%s\n", title, static_cast<unsigned>(style), text);
  std::fflush(stderr);
}

uint32_t CurrentThreadNumber() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void EndProcessAfterFault() { std::_Exit(-1); }

void AwaitEndOfProcess() {
  for (;;) pause();
}

}  // namespace zt

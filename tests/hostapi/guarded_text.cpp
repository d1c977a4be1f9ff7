/*
 * Maps whole pages, closes the last one to access and copies the text up against it, so the byte
 * after the text is the first that faults; the destructor gives back the whole mapping.
 */
#include "guarded_text.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zttest {
namespace {

constexpr std::size_t kPage = 4096;

#ifdef _WIN32
char* MapPages(std::size_t bytes) {
  return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}
bool CloseLastPage(char* base, std::size_t bytes) {
  DWORD old;
  return VirtualProtect(base + bytes - kPage, kPage, PAGE_NOACCESS, &old);
}
void UnmapPages(char* base, std::size_t) { VirtualFree(base, 0, MEM_RELEASE); }
#else
char* MapPages(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}
bool CloseLastPage(char* base, std::size_t bytes) {
  return mprotect(base + bytes - kPage, kPage, PROT_NONE) == 0;
}
void UnmapPages(char* base, std::size_t bytes) { munmap(base, bytes); }
#endif

}  // namespace

GuardedText::GuardedText(std::string_view text) : size_(text.size()) {
  // Rounds up to whole pages and adds the closed one. 5 bytes give 8192 mapped and a start at
  // offset 4091; an empty text gets just the closed page, and its view starts there.
  mapped_ = (text.size() + kPage - 1) / kPage * kPage + kPage;
  base_ = MapPages(mapped_);
  if (!base_ || !CloseLastPage(base_, mapped_)) std::abort();
  first_ = base_ + mapped_ - kPage - text.size();
  if (!text.empty()) std::memcpy(first_, text.data(), text.size());
}

GuardedText::~GuardedText() { UnmapPages(base_, mapped_); }

}  // namespace zttest

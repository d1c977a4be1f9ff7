// Every allocation of the plug-in's C++ code goes through these operators:
// a failed one is the allocation fault, reported with the requested size,
// never an exception that would unwind into the host.
//
// The plain forms take malloc's memory, which the runtime's operator delete
// gives back with free; the aligned forms and their deletes are all here, so
// _aligned_malloc and _aligned_free always pair up.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "zt/runtime/fatal_fault.h"

namespace {

// Sites of the allocation fault; the detail is the alignment asked for.
constexpr int32_t kSiteNew = 101;
constexpr int32_t kSiteNewArray = 102;

void* Allocate(std::size_t bytes, int32_t site) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) zt::RaiseAllocationFault(bytes, site, 0);
  return p;
}

void* AllocateAligned(std::size_t bytes, std::align_val_t align, int32_t site) {
  auto alignment = static_cast<std::size_t>(align);
  void* p = _aligned_malloc(bytes ? bytes : 1, alignment);
  if (!p) zt::RaiseAllocationFault(bytes, site, static_cast<int32_t>(alignment));
  return p;
}

}  // namespace

void* operator new(std::size_t bytes) { return Allocate(bytes, kSiteNew); }
void* operator new[](std::size_t bytes) { return Allocate(bytes, kSiteNewArray); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return Allocate(bytes, kSiteNew);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return Allocate(bytes, kSiteNewArray);
}

void* operator new(std::size_t bytes, std::align_val_t align) {
  return AllocateAligned(bytes, align, kSiteNew);
}
void* operator new[](std::size_t bytes, std::align_val_t align) {
  return AllocateAligned(bytes, align, kSiteNewArray);
}
void* operator new(std::size_t bytes, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(bytes, align, kSiteNew);
}
void* operator new[](std::size_t bytes, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(bytes, align, kSiteNewArray);
}

void operator delete(void* p, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  _aligned_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  _aligned_free(p);
}

// Counts every heap allocation of the program that includes it: include it in exactly one source
// file of a test or benchmark program. Every form of new and delete goes through malloc and free
// here, so the pairs always match, sanitizers included.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace ts::alloc_count {
inline std::atomic<long> allocations{0};

inline void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
inline void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
inline long Count() {
  return allocations.load(std::memory_order_relaxed);
}
}  // namespace ts::alloc_count

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  return ts::alloc_count::AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return ts::alloc_count::AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return ts::alloc_count::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return ts::alloc_count::Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

/*
 * Replaces the global operator new and delete so that both go through take and give, which add and
 * subtract the same malloc_usable_size, keeping the live count balanced without the size passed to
 * delete.
 */
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void* take(std::size_t size) {
  // malloc(0) may return null, which would pass for exhausted memory.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t high = peak.load();
  // A failed exchange reloads high, so a larger peak from another thread ends the loop.
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
  return p;
}

void give(void* p) {
  if (!p) return;
  live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return take(size);
}
void* operator new[](std::size_t size) {
  return take(size);
}
void operator delete(void* p) noexcept {
  give(p);
}
void operator delete[](void* p) noexcept {
  give(p);
}
void operator delete(void* p, std::size_t) noexcept {
  give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  give(p);
}

namespace velk::bench {

std::size_t heapLive() {
  return live.load();
}
std::size_t heapPeak() {
  return peak.load();
}
void resetHeapPeak() {
  // Restarts from the live bytes, not zero.
  peak.store(live.load());
}

}  // namespace velk::bench

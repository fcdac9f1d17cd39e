/*
 * Tunes how the C library and the kernel back large allocations.
 */
#include "platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace orv {

void ReturnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

void PreferLargePages(const void* data, std::size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  // The start rounds up and the end rounds down to 2 MiB: a range from 1 to 5 MiB leaves 2 to 4.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  if (data == nullptr || end <= begin) return;
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a refusal leaves small pages
#endif
}

}  // namespace orv

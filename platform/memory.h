// How the program's memory is kept: a large block goes back to the system as
// soon as it is freed, and the largest arrays may sit on large pages.
#pragma once
#include <cstddef>
#include <vector>

namespace orv {

// Blocks of 256 KiB and more get mappings of their own, returned when freed.
// Without it the C library raises that threshold after the first large block
// is freed, and what a large file's reading frees on the second thread stays
// with the process (some 6 MB for a million connections).
void ReturnLargeBlocksWhenFreed();

// Asks the system to back the whole 2 MiB pages within [data, data + bytes)
// with large pages when they are first touched: for the arrays of a large
// picture, a page fault for every 2 MiB instead of every 4 KiB and fewer
// misses of the address cache. Does nothing for smaller ranges, or where the
// system does not offer it.
void PreferLargePages(const void* data, std::size_t bytes);

// Reserves room for n elements in v, on large pages where it is large.
template <class T>
void ReserveLarge(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
  PreferLargePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace orv

// How the program's memory is kept: a large block goes back to the system as
// soon as it is freed.
#pragma once

namespace orv {

// Blocks of 256 KiB and more get mappings of their own, returned when freed.
// Without it the C library raises that threshold after the first large block
// is freed, and what a large file's reading frees on the second thread stays
// with the process (some 6 MB for a million connections).
void ReturnLargeBlocksWhenFreed();

}  // namespace orv

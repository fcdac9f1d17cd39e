#include "platform/memory.h"

#include <malloc.h>

namespace orv {

void ReturnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

}  // namespace orv

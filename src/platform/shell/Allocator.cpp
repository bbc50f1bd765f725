// SPDX-License-Identifier: Apache-2.0
#include "platform/shell/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace shell {

// Fixes glibc's mmap threshold at 256 KiB, which also stops its automatic adjustment.
void setAllocatorForPictures() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace shell

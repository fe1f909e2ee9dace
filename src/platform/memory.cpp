// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zvmemory {

// Trims glibc's heap; with other C libraries it does nothing.
void giveBackFreed()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace zvmemory

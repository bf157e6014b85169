/*
 * Wraps glibc's mallopt and malloc_trim; an arena count of zero or below leaves the allocator's
 * default.
 */
#include "platform/base/HeapRelease.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void LimitHeapArenas(int arenas) {
#if defined(__GLIBC__)
    if (arenas > 0) {
        mallopt(M_ARENA_MAX, arenas);
    }
#else
    (void)arenas;
#endif
}

void ReleaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

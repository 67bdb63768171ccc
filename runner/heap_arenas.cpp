/*
 * Caps glibc's malloc at one arena; elsewhere it does nothing.
 */
#include "heap_arenas.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace oravel {

void shareOneHeapArena()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace oravel

/*
 * Returns freed heap memory to the system on glibc builds; elsewhere it does nothing.
 */
#include "AHelper/ClearMemoryHelper.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TrimWorkingSet()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#include "platform/heap.hpp"

#include <cstdlib>  // for the C library's own macros
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ringup::platform {

void keep_heap() {
#if defined(__GLIBC__)
    // Pages asked for and never touched cost no memory; large blocks still come and go on their own.
    mallopt(M_TOP_PAD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}

}  // namespace ringup::platform

#include "platform/heap.hpp"

#include <cstdlib>  // for the C library's own macros
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ringup::platform {

void keep_heap() {
#if defined(__GLIBC__)
    // Pages asked for and never touched cost no memory; the heap gives back only what lies beyond
    // this much free at its top, so a run's buffers come and go without a call each.
    mallopt(M_TOP_PAD, 1 << 20);
#endif
}

}  // namespace ringup::platform

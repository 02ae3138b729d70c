/// Gives the memory that the heap keeps after it is freed back to the system.
#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vorna::VORNA_SOLVER {

/// The heap keeps freed blocks for reuse, and large new ones do not fit into the gaps that many
/// small ones leave: where a large matrix's ordering has freed its working lists, the factors that
/// follow would otherwise count in the peak together with them.
inline void ReleaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace vorna::VORNA_SOLVER

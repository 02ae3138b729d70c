/// Signals that decay along a long line end up as subnormal numbers, on which processors are very
/// slow. While a `FlushSubnormals` lives, its thread treats them as zero.
#pragma once

#ifdef __SSE2__
#include <pmmintrin.h>
#endif

namespace vorna {

#ifdef __SSE2__
class FlushSubnormals {
public:
    FlushSubnormals() { _mm_setcsr(saved_ | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON); }
    ~FlushSubnormals() { _mm_setcsr(saved_); }
    FlushSubnormals(const FlushSubnormals&) = delete;
    FlushSubnormals& operator=(const FlushSubnormals&) = delete;

private:
    unsigned saved_ = _mm_getcsr();
};
#else
struct [[maybe_unused]] FlushSubnormals {};
#endif

}  // namespace vorna

/// Four doubles that the processor loads, multiplies and adds at once, for the matrix's loops that
/// the compiler does not vectorise by itself.
#pragma once

#include <cstring>

namespace vorna::VORNA_SOLVER {

using DoubleQuad [[gnu::vector_size(4 * sizeof(double))]] = double;

/// The four doubles from `bytes` on, which need not be aligned.
inline DoubleQuad LoadQuad(const void* bytes) {
    DoubleQuad quad;
    std::memcpy(&quad, bytes, sizeof quad);
    return quad;
}

inline void StoreQuad(double* values, DoubleQuad quad) {
    std::memcpy(values, &quad, sizeof quad);
}

}  // namespace vorna::VORNA_SOLVER

/// The little dense linear algebra that separating coupled lines into modes needs.
#pragma once

#include <span>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

class SquareMatrix {
public:
    explicit SquareMatrix(size_t size) : size_(size), elements_(size * size) {}

    static SquareMatrix Diagonal(std::span<const Real> values);

    /// From its upper triangle, row by row.
    static SquareMatrix Symmetric(size_t size, std::span<const Real> triangle);

    size_t Size() const { return size_; }
    Real& operator()(size_t row, size_t column) { return elements_[row * size_ + column]; }
    Real operator()(size_t row, size_t column) const { return elements_[row * size_ + column]; }

    Real LargestMagnitude() const;
    SquareMatrix Transposed() const;
    SquareMatrix operator*(const SquareMatrix& right) const;
    SquareMatrix Plus(Real factor, const SquareMatrix& other) const;

    /// transform * this * transposed transform
    SquareMatrix TransformedBy(const SquareMatrix& transform) const {
        return transform * *this * transform.Transposed();
    }

private:
    size_t size_;
    std::vector<Real> elements_;
};

struct EigenSystem {
    std::vector<Real> values;
    SquareMatrix vectors;  ///< orthonormal, one in each row
};

/// Of a symmetric matrix, by Jacobi rotations.
EigenSystem JacobiEigen(SquareMatrix matrix);

}  // namespace vorna::VORNA_SOLVER

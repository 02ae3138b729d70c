/*
 * Builds, combines and diagonalises small dense matrices. JacobiEigen repeats Sweep until nothing
 * is left worth rotating; each rotation is applied to the matrix from both sides and to the
 * vectors from one, so the two stay in step. Products and sums take both operands to have the same
 * size and don't check it.
 */
#include "engine/devices/basic/lines/square_matrix.h"

#include <algorithm>
#include <limits>

namespace vorna::VORNA_SOLVER {
namespace {

void RotateRows(SquareMatrix& matrix, size_t p, size_t q, Real angle) {
    const Real cos = std::cos(angle);
    const Real sin = std::sin(angle);
    for (size_t k = 0; k < matrix.Size(); ++k) {
        // Kept because the next line overwrites the element that row q still needs.
        const Real inP = matrix(p, k);
        matrix(p, k) = cos * inP + sin * matrix(q, k);
        matrix(q, k) = cos * matrix(q, k) - sin * inP;
    }
}

/// Rotates each element above the diagonal to zero in turn. Returns whether any was worth it.
bool Sweep(SquareMatrix& matrix, SquareMatrix& vectors) {
    const Real negligible = 4 * std::numeric_limits<Real>::epsilon() * matrix.LargestMagnitude();
    bool rotated = false;
    for (size_t p = 0; p < matrix.Size(); ++p) {
        for (size_t q = p + 1; q < matrix.Size(); ++q) {
            if (std::abs(matrix(p, q)) <= negligible) continue;
            // The test above has skipped exact zeros, so this is never 0 / 0. Equal diagonal
            // elements give an infinite quotient and an angle of 45 degrees: the rows {2, 1}, {1,
            // 2} become diagonal with 3 and 1.
            const Real angle = std::atan(2 * matrix(p, q) / (matrix(p, p) - matrix(q, q))) / 2;
            RotateRows(vectors, p, q, angle);
            RotateRows(matrix, p, q, angle);
            // The matrix is symmetric, so turning its rows, transposing and turning the rows again
            // gives R A R^T, which keeps the eigenvalues.
            matrix = matrix.Transposed();
            RotateRows(matrix, p, q, angle);
            rotated = true;
        }
    }
    return rotated;
}

}  // namespace

SquareMatrix SquareMatrix::Diagonal(std::span<const Real> values) {
    SquareMatrix matrix(values.size());
    for (size_t i = 0; i < values.size(); ++i) matrix(i, i) = values[i];
    return matrix;
}

// Needs size * (size + 1) / 2 values: for size 3 the elements 00, 01, 02, 11, 12, 22.
SquareMatrix SquareMatrix::Symmetric(size_t size, std::span<const Real> triangle) {
    SquareMatrix matrix(size);
    auto next = triangle.begin();
    for (size_t i = 0; i < size; ++i) {
        for (size_t j = i; j < size; ++j) matrix(i, j) = matrix(j, i) = *next++;
    }
    return matrix;
}

Real SquareMatrix::LargestMagnitude() const {
    // Needs at least one element. Of -5 and 2 the result is 5.
    const auto [lowest, highest] = std::ranges::minmax(elements_);
    return std::max(-lowest, highest);
}

SquareMatrix SquareMatrix::Transposed() const {
    SquareMatrix result(size_);
    for (size_t i = 0; i < size_; ++i) {
        for (size_t j = 0; j < size_; ++j) result(i, j) = (*this)(j, i);
    }
    return result;
}

SquareMatrix SquareMatrix::operator*(const SquareMatrix& right) const {
    SquareMatrix result(size_);
    for (size_t i = 0; i < size_; ++i) {
        for (size_t k = 0; k < size_; ++k) {
            for (size_t j = 0; j < size_; ++j) result(i, j) += (*this)(i, k) * right(k, j);
        }
    }
    return result;
}

SquareMatrix SquareMatrix::Plus(Real factor, const SquareMatrix& other) const {
    SquareMatrix result = *this;
    for (size_t i = 0; i < elements_.size(); ++i)
        result.elements_[i] += factor * other.elements_[i];
    return result;
}

EigenSystem JacobiEigen(SquareMatrix matrix) {
    constexpr int kMostSweeps = 50;
    EigenSystem system{{}, SquareMatrix::Diagonal(std::vector<Real>(matrix.Size(), 1))};
    for (int sweeps = 0; sweeps < kMostSweeps; ++sweeps) {
        if (!Sweep(matrix, system.vectors)) break;
    }
    // Value i belongs to row i of the vectors. They come in the order of the diagonal, not sorted.
    for (size_t i = 0; i < matrix.Size(); ++i) system.values.push_back(matrix(i, i));
    return system;
}

}  // namespace vorna::VORNA_SOLVER

/// The sparse matrix of the circuit equations: devices stamp into it, analyses factor and solve it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// One element of the matrix. Only small-signal analyses use the imaginary part.
struct MatrixEntry {
    Real real = 0;
    Real imag = 0;
};

/// How a factorisation ended; true when the matrix can be solved.
struct FactorResult {
    enum class Status { Factored, Singular, NotFinite };

    Status status = Status::Factored;
    int equation = 0;  ///< The row or column to blame for a failure.

    explicit operator bool() const { return status == Status::Factored; }
};

/// Equations are numbered from 1; number 0 is ground. The vectors given to the solves are indexed
/// the same way and hold at least Size() + 1 values; their entry 0 comes back as 0.
///
/// Factoring leaves the loaded values as they are, and costs one comparison when they equal those
/// last factored, so callers simply factor before every solve.
class SparseMatrix {
public:
    SparseMatrix();
    ~SparseMatrix();
    SparseMatrix(const SparseMatrix&) = delete;
    SparseMatrix& operator=(const SparseMatrix&) = delete;

    /// The element at (row, column), created on first request. Its address stays valid for the
    /// life of the matrix. Ground's row and column lead to spare elements that are never read.
    MatrixEntry* GetMatrixElement(int row, int column);

    /// The element at (row, column), or null when nobody has asked for it.
    MatrixEntry* FindElement(int row, int column) const;

    /// The highest equation number in use.
    int Size() const;

    /// Raises Size() to at least `size`; an equation without elements makes the matrix singular.
    void GrowTo(int size);

    /// Sets every element to zero.
    void Clear();

    /// Factors the real parts.
    [[nodiscard]] FactorResult Factor();

    /// Replaces the right-hand side b by the solution of A x = b. Needs a successful Factor().
    /// A matrix that rounding alone kept from being singular may be so for this b: then no
    /// solution is meaningful, and the result names the equation that cannot be met.
    FactorResult Solve(std::span<Real> values);

    /// The sign of the determinant of the real factors, 1 or -1; 0 before any, or where the
    /// factorisation held a pivot at the resolution.
    int DeterminantSign() const;

    /// The size of the rounding errors of the equations A x = b near their solution x, row by
    /// row: twice epsilon times |A| |x|. The vectors are indexed as for Solve().
    void RoundingErrors(std::span<const Real> x, std::span<Real> errors) const;

    /// residual := b - A x, with the values of the elements as they stand. The vectors are indexed
    /// as for Solve().
    void Residual(std::span<const Real> b, std::span<const Real> x, std::span<Real> residual) const;

    /// As Solve(), for the transposed matrix.
    void SolveTransposed(std::span<Real> values);

    /// Factors the complex matrix, keeping the real factors.
    [[nodiscard]] FactorResult FactorComplex();

    /// As Solve(), after a successful FactorComplex().
    void SolveComplex(std::span<Real> real, std::span<Real> imag);

    /// As SolveComplex(), for the transposed (not conjugated) matrix: the adjoint circuit.
    void SolveComplexTransposed(std::span<Real> real, std::span<Real> imag);

    /// The work done so far, real and complex together.
    struct Statistics {
        int elements = 0;
        int fillIns = 0;  ///< Elements that the present factors hold beyond those.
        /// Multiplications and additions of a factorisation in the present order, about.
        std::int64_t work = 0;
        int orderings = 0;       ///< Pivot searches.
        int factorisations = 0;  ///< Not counting those that unchanged values made needless.
        /// The present pivots follow an order chosen from the pattern, not the Markowitz search.
        bool fillReducingOrder = false;
    };
    Statistics GetStatistics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorna::VORNA_SOLVER

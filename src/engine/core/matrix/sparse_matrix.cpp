#include "engine/core/matrix/sparse_matrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/matrix/double_quad.h"
#include "engine/core/matrix/fill_reducing_order.h"
#include "engine/core/matrix/freed_memory.h"
#include "engine/core/matrix/lu_factors.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Status = FactorResult::Status;

/// A matrix with this many equations is also ordered from its pattern alone. Below it the search
/// costs little whatever it fills in.
constexpr int kLargeMatrix = 1000;
/// The Markowitz search spends most of its time where it fills in most, and costs several times a
/// factorisation for the same work. So it stops, and the order from the pattern is taken, once its
/// work passes this many times the number of elements, which no chain, tree or rail of a circuit
/// comes near and which a grid passes long before its end.
constexpr std::int64_t kMostSearchWorkPerElement = 10;

/// The elements in order of creation. They lie in blocks that never move. An element is found by
/// its position through one slot of four bytes that holds its number, where a map would keep a
/// node of its own for each of the millions of a large circuit.
class ElementStore {
public:
    using Block = std::vector<MatrixEntry>;

    MatrixEntry* Find(ElementPosition position) {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Home(position); slots_[i] != kEmpty; i = Next(i)) {
            const ElementPosition& held = positions_[slots_[i]];
            if (held.row == position.row && held.column == position.column) {
                return &Entry(slots_[i]);
            }
        }
        return nullptr;
    }

    MatrixEntry* Create(ElementPosition position) {
        if (positions_.size() % kBlockSize == 0) blocks_.emplace_back().reserve(kBlockSize);
        positions_.push_back(position);
        blocks_.back().emplace_back();
        if (4 * positions_.size() > 3 * slots_.size()) {
            Rehash(std::max<std::size_t>(kFewestSlots, 2 * slots_.size()));
        } else {
            Place(static_cast<std::uint32_t>(positions_.size() - 1));
        }
        return &blocks_.back().back();
    }

    void Clear() {
        // All bits zero is a zero; the loop that fill makes stores one element at a time.
        static_assert(std::is_trivially_copyable_v<MatrixEntry>);
        for (Block& block : blocks_) {
            std::memset(static_cast<void*>(block.data()), 0, block.size() * sizeof block[0]);
        }
    }

    std::span<const Block> Blocks() const { return blocks_; }
    std::span<const ElementPosition> Positions() const { return positions_; }

private:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kFewestSlots = 64;
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    MatrixEntry& Entry(std::uint32_t element) {
        return blocks_[element / kBlockSize][element % kBlockSize];
    }

    /// The first slot to try: a Fibonacci hash of the position, scaled to the number of slots.
    std::size_t Home(ElementPosition position) const {
        const std::uint64_t key = static_cast<std::uint64_t>(position.row) << 32 |
                                  static_cast<std::uint32_t>(position.column);
        const std::uint64_t hash = (key * 0x9E3779B97F4A7C15u) >> 32;
        return static_cast<std::size_t>((hash * slots_.size()) >> 32);
    }
    std::size_t Next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    void Place(std::uint32_t element) {
        std::size_t i = Home(positions_[element]);
        while (slots_[i] != kEmpty) i = Next(i);
        slots_[i] = element;
    }

    void Rehash(std::size_t slotCount) {
        slots_.assign(slotCount, kEmpty);
        for (std::uint32_t element = 0; element < positions_.size(); ++element) Place(element);
    }

    std::vector<Block> blocks_;
    std::vector<ElementPosition> positions_;
    std::vector<std::uint32_t> slots_;  ///< the number of an element, or kEmpty; at most 3/4 full
};

/// Calls visit(position, real part) for each element in order of creation.
template <class Visit>
void ForEachElement(const ElementStore& elements, Visit visit) {
    const ElementPosition* position = elements.Positions().data();
    for (const auto& block : elements.Blocks()) {
        for (const MatrixEntry& entry : block) visit(*position++, entry.real);
    }
}

/// Copies the real parts of the entries, four at a time and up to a multiple of four, to `values`;
/// returns whether those are finite. Entry is a MatrixEntry of doubles.
template <class Entry>
bool CopyRealPartsByFours(std::span<const Entry> entries, double* values) {
    static_assert(sizeof(Entry) == 2 * sizeof(double));
    // A finite value less itself is zero; an infinite one or NaN leaves NaN, which stays.
    DoubleQuad zeroIfFinite{};
    for (std::size_t i = 0; i + 3 < entries.size(); i += 4) {
        const DoubleQuad first = LoadQuad(&entries[i]);
        const DoubleQuad second = LoadQuad(&entries[i + 2]);
        const DoubleQuad realParts = __builtin_shufflevector(first, second, 0, 2, 4, 6);
        StoreQuad(values + i, realParts);
        zeroIfFinite += realParts - realParts;
    }
    return zeroIfFinite[0] == 0 && zeroIfFinite[1] == 0 && zeroIfFinite[2] == 0 &&
           zeroIfFinite[3] == 0;
}

/// Keeps the real or the complex factors up to date with the least work: none when the values are
/// unchanged, a refactorisation while the pivots hold, and only then a new search.
template <class Scalar>
class Factoriser {
public:
    FactorResult Factor(const ElementStore& elements, int size,
                        SparseMatrix::Statistics& statistics) {
        if (current_ && HoldsValuesOf(elements)) return {};
        current_ = false;
        if (!CopyValuesOf(elements)) {
            const std::size_t element = FindNonFinite().value();
            return {Status::NotFinite, elements.Positions()[element].row + 1};
        }

        ++statistics.factorisations;
        if (!factors_ || factors_->Refactor(values_)) {
            ++statistics.orderings;
            if (const auto line = Reorder(elements.Positions(), size)) {
                return {Status::Singular, *line + 1};
            }
            statistics.fillIns = factors_->ElementCount() - static_cast<int>(values_.size());
            statistics.fillReducingOrder = !columnOrder_.empty();
            statistics.work = factors_->Work();
        }
        current_ = true;
        return {};
    }

    /// To be called when the pattern changes.
    void Forget() {
        factors_.reset();
        current_ = false;
        ordered_ = false;
        columnOrder_.clear();
    }

    LuFactors<Scalar>& Factors() { return factors_.value(); }
    const LuFactors<Scalar>& Factors() const { return factors_.value(); }
    bool HasFactors() const { return factors_.has_value(); }

private:
    static Scalar ValueOf(const MatrixEntry& entry) {
        if constexpr (std::is_same_v<Scalar, Real>) {
            return entry.real;
        } else {
            return {entry.real, entry.imag};
        }
    }

    bool HoldsValuesOf(const ElementStore& elements) const {
        const Scalar* value = values_.data();
        for (const auto& block : elements.Blocks()) {
            for (const MatrixEntry& entry : block) {
                if (ValueOf(entry) != *value++) return false;
            }
        }
        return true;
    }

    /// Returns whether every value is finite; the search for one that is not is left to the rare
    /// failure.
    bool CopyValuesOf(const ElementStore& elements) {
        values_.resize(elements.Positions().size());
        Scalar* next = values_.data();
        bool finite = true;
        for (const auto& block : elements.Blocks()) {
            std::span<const MatrixEntry> entries = block;
            if constexpr (std::is_same_v<Scalar, double>) {
                finite &= CopyRealPartsByFours(entries, next);
                const std::size_t copied = entries.size() - entries.size() % 4;
                entries = entries.subspan(copied);
                next += copied;
            }
            for (const MatrixEntry& entry : entries) {
                const Scalar value = ValueOf(entry);
                finite &= std::isfinite(PivotMagnitude(value));
                *next++ = value;
            }
        }
        return finite;
    }

    std::optional<std::size_t> FindNonFinite() const {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            if (!std::isfinite(PivotMagnitude(values_[i]))) return i;
        }
        return std::nullopt;
    }

    /// Returns the line to blame when the matrix is singular.
    std::optional<int> Reorder(std::span<const ElementPosition> positions, int size) {
        factors_.reset();
        try {
            if (!ordered_ && size >= kLargeMatrix && ChooseOrder(positions, size)) {
                return std::nullopt;
            }
            if (!factors_) {
                const PivotSearch search{.columnOrder = columnOrder_};
                factors_.emplace(ChoosePivots<Scalar>(size, positions, values_, search).value(),
                                 positions);
            }
        } catch (const SingularLine& line) {
            return line.index;
        }
        // A pivot that fails now was nothing but rounding error when it was chosen.
        return factors_->Refactor(values_);
    }

    /// The first search after a change of pattern decides between the Markowitz search and an
    /// order from the pattern by the work that each predicts; later searches follow the decision.
    /// Leaves the factors made on the way, if they serve; returns true if they are those of
    /// values_ already.
    bool ChooseOrder(std::span<const ElementPosition> positions, int size) {
        auto fillReducing =
            ChooseFillReducingOrder(size, positions, WeakDiagonals(positions, size));
        ordered_ = !fillReducing;
        if (!fillReducing) return false;
        // Where the search adds little or no fill, as along chains and rails, it costs little,
        // and the factors run fastest in its order of a chain.
        const std::int64_t mostWork = kMostSearchWorkPerElement * std::ssize(positions);
        const PivotSearch search{.mostWork = std::min(fillReducing->work, mostWork)};
        auto markowitz = ChoosePivots<Scalar>(size, positions, values_, search);
        ordered_ = true;
        if (markowitz) {
            factors_.emplace(std::move(*markowitz), positions);
            return false;
        }
        // The search that gave up held a working copy of the matrix in many small blocks.
        ReleaseFreedMemory();
        columnOrder_ = std::move(fillReducing->lines);
        // Nodal equations seldom need a pivot off the diagonal. Where every pivot on it passes
        // the threshold of the search, the search would have taken them too.
        factors_.emplace(DiagonalPivots(size, positions, columnOrder_), positions);
        if (!factors_->Refactor(values_, 1 / kDiagonalThreshold)) return true;
        factors_.reset();
        return false;
    }

    /// For each line, whether its diagonal element is absent, or too small a part of its row to
    /// pivot on.
    std::vector<char> WeakDiagonals(std::span<const ElementPosition> positions, int size) const {
        std::vector<Real> largest(size, 0);
        std::vector<Real> diagonal(size, 0);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const auto [row, column] = positions[i];
            const Real magnitude = PivotMagnitude(values_[i]);
            largest[row] = std::max(largest[row], magnitude);
            if (row == column) diagonal[row] = magnitude;
        }
        std::vector<char> weak(size);
        for (int line = 0; line < size; ++line) {
            weak[line] =
                !(diagonal[line] >= kDiagonalThreshold * largest[line]) || diagonal[line] == 0;
        }
        return weak;
    }

    std::vector<Scalar> values_;
    std::optional<LuFactors<Scalar>> factors_;
    bool current_ = false;          ///< The factors are those of values_.
    bool ordered_ = false;          ///< The pattern's order has been chosen.
    std::vector<int> columnOrder_;  ///< The order from the pattern, if chosen over the search.
};

}  // namespace

struct SparseMatrix::Impl {
    using ComplexFactors = LuFactors<Complex>;

    void PatternChanged() {
        real.Forget();
        complex.Forget();
    }

    std::span<Real> WithoutGround(std::span<Real> values) const {
        values[0] = 0;
        return values.subspan(1, size);
    }

    template <class Solve>
    void SolveComplex(Solve solve, std::span<Real> realParts, std::span<Real> imagParts) {
        realParts = WithoutGround(realParts);
        imagParts = WithoutGround(imagParts);
        complexValues.resize(size);
        for (int i = 0; i < size; ++i) complexValues[i] = {realParts[i], imagParts[i]};
        solve(complex.Factors(), std::span<Complex>(complexValues));
        for (int i = 0; i < size; ++i) {
            realParts[i] = complexValues[i].real();
            imagParts[i] = complexValues[i].imag();
        }
    }

    int size = 0;
    ElementStore elements;  ///< Equation n is row and column n - 1.
    /// Handed out in turn: additions to a single spare would each wait for the one before.
    std::array<MatrixEntry, 61> spares;
    std::size_t sparesTaken = 0;
    Factoriser<Real> real;
    Factoriser<Complex> complex;
    std::vector<Complex> complexValues;
    Statistics statistics;
};

SparseMatrix::SparseMatrix() : impl_(std::make_unique<Impl>()) {}

SparseMatrix::~SparseMatrix() = default;

MatrixEntry* SparseMatrix::GetMatrixElement(int row, int column) {
    if (row == 0 || column == 0) return &impl_->spares[impl_->sparesTaken++ % impl_->spares.size()];
    if (MatrixEntry* existing = FindElement(row, column)) return existing;

    GrowTo(std::max(row, column));
    impl_->PatternChanged();
    ++impl_->statistics.elements;
    return impl_->elements.Create({row - 1, column - 1});
}

MatrixEntry* SparseMatrix::FindElement(int row, int column) const {
    return row == 0 || column == 0 ? nullptr : impl_->elements.Find({row - 1, column - 1});
}

int SparseMatrix::Size() const {
    return impl_->size;
}

void SparseMatrix::GrowTo(int size) {
    if (size <= impl_->size) return;
    impl_->size = size;
    impl_->PatternChanged();
}

void SparseMatrix::Clear() {
    impl_->elements.Clear();
    impl_->spares = {};
}

FactorResult SparseMatrix::Factor() {
    return impl_->real.Factor(impl_->elements, impl_->size, impl_->statistics);
}

FactorResult SparseMatrix::Solve(std::span<Real> values) {
    const std::optional<int> line = impl_->real.Factors().Solve(impl_->WithoutGround(values));
    if (line) return {FactorResult::Status::Singular, *line + 1};
    return {};
}

int SparseMatrix::DeterminantSign() const {
    return impl_->real.HasFactors() ? impl_->real.Factors().DeterminantSign() : 0;
}

void SparseMatrix::RoundingErrors(std::span<const Real> x, std::span<Real> errors) const {
    std::ranges::fill(errors.first(impl_->size + 1), 0);
    // The positions count from the first line after ground's.
    const Real* unknowns = x.data() + 1;
    Real* rows = errors.data() + 1;
    ForEachElement(impl_->elements, [&](ElementPosition position, Real value) {
        rows[position.row] += std::abs(value * unknowns[position.column]);
    });
    // The right-hand side, which A x matches, is rounded as much again.
    for (Real& error : errors) error *= 2 * std::numeric_limits<Real>::epsilon();
}

void SparseMatrix::Residual(std::span<const Real> b, std::span<const Real> x,
                            std::span<Real> residual) const {
    std::ranges::copy(b.first(impl_->size + 1), residual.begin());
    residual[0] = 0;
    const Real* unknowns = x.data() + 1;
    Real* rows = residual.data() + 1;
    ForEachElement(impl_->elements, [&](ElementPosition position, Real value) {
        rows[position.row] -= value * unknowns[position.column];
    });
}

void SparseMatrix::SolveTransposed(std::span<Real> values) {
    impl_->real.Factors().SolveTransposed(impl_->WithoutGround(values));
}

FactorResult SparseMatrix::FactorComplex() {
    return impl_->complex.Factor(impl_->elements, impl_->size, impl_->statistics);
}

void SparseMatrix::SolveComplex(std::span<Real> real, std::span<Real> imag) {
    impl_->SolveComplex([](auto& factors, auto values) { factors.Solve(values); }, real, imag);
}

void SparseMatrix::SolveComplexTransposed(std::span<Real> real, std::span<Real> imag) {
    impl_->SolveComplex([](auto& factors, auto values) { factors.SolveTransposed(values); }, real,
                        imag);
}

SparseMatrix::Statistics SparseMatrix::GetStatistics() const {
    return impl_->statistics;
}

}  // namespace vorna::VORNA_SOLVER

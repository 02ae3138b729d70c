#include "engine/core/matrix/sparse_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "engine/core/matrix/fill_reducing_order.h"
#include "engine/core/matrix/lu_factors.h"
#include "engine/core/matrix/pivot_order.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Status = FactorResult::Status;

struct Element {
    int row;
    int column;
    Real real;
    Real imag = 0;
};

void Load(SparseMatrix& matrix, const std::vector<Element>& elements) {
    matrix.Clear();
    for (const Element& element : elements) {
        MatrixEntry* entry = matrix.GetMatrixElement(element.row, element.column);
        entry->real += element.real;
        entry->imag += element.imag;
    }
}

void Connect(std::vector<Element>& elements, int a, int b, Real conductance = 1) {
    elements.insert(
        elements.end(),
        {{a, a, conductance}, {b, b, conductance}, {a, b, -conductance}, {b, a, -conductance}});
}

/// Well conditioned, but with its large elements anywhere but on the diagonal.
std::vector<Element> ShuffledRandomMatrix(int size, std::mt19937& random) {
    std::vector<int> columns(size);
    std::iota(columns.begin(), columns.end(), 1);
    std::ranges::shuffle(columns, random);
    std::uniform_real_distribution<Real> small(-1, 1);
    std::vector<Element> elements;
    for (int row = 1; row <= size; ++row) {
        elements.push_back({row, columns[row - 1], 5 + small(random), small(random)});
        for (int i = 0; i < 3; ++i) {
            elements.push_back({row, columns[random() % size], small(random), small(random)});
        }
    }
    return elements;
}

/// Makes the right-hand side from a known solution, and expects that solution back.
void ExpectSolves(SparseMatrix& matrix, const std::vector<Element>& elements, bool complex,
                  bool transposed) {
    const auto known = [&](int i) { return Complex(i % 7 - 3, complex ? i % 5 : 0); };
    std::vector<Real> real(matrix.Size() + 1);
    std::vector<Real> imag(matrix.Size() + 1);
    for (auto [row, column, re, im] : elements) {
        if (transposed) std::swap(row, column);
        if (column == 0) continue;
        const auto product = Complex(re, complex ? im : 0) * known(column);
        real[row] += product.real();
        imag[row] += product.imag();
    }

    ASSERT_TRUE(complex ? matrix.FactorComplex() : matrix.Factor());
    if (complex) {
        transposed ? matrix.SolveComplexTransposed(real, imag) : matrix.SolveComplex(real, imag);
    } else if (transposed) {
        matrix.SolveTransposed(real);
    } else {
        ASSERT_TRUE(matrix.Solve(real));
    }
    EXPECT_EQ(real[0], 0);
    for (int i = 1; i <= matrix.Size(); ++i) {
        ASSERT_LT(std::abs(std::complex(real[i], imag[i]) - known(i)), 1e-8) << "unknown " << i;
    }
}

void ExpectAllSolves(SparseMatrix& matrix, const std::vector<Element>& elements) {
    Load(matrix, elements);
    for (const bool complex : {false, true}) {
        for (const bool transposed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "complex " << complex << " transposed " << transposed);
            ExpectSolves(matrix, elements, complex, transposed);
        }
    }
}

/// The sign of the determinant by dense elimination with partial pivoting.
int DenseDeterminantSign(int size, const std::vector<Element>& elements) {
    std::vector<std::vector<Real>> a(size, std::vector<Real>(size));
    for (const Element& element : elements) a[element.row - 1][element.column - 1] += element.real;
    int sign = 1;
    for (int k = 0; k < size; ++k) {
        int largest = k;
        for (int i = k + 1; i < size; ++i) {
            if (std::abs(a[i][k]) > std::abs(a[largest][k])) largest = i;
        }
        if (largest != k) {
            std::swap(a[largest], a[k]);
            sign = -sign;
        }
        if (a[k][k] < 0) sign = -sign;
        for (int i = k + 1; i < size; ++i) {
            const Real factor = a[i][k] / a[k][k];
            for (int j = k; j < size; ++j) a[i][j] -= factor * a[k][j];
        }
    }
    return sign;
}

// Rows and columns swapped by the pivots count as well as the pivots' signs.
TEST(SparseMatrix, GivesTheSignOfTheDeterminantThroughItsPivotsAndTheirOrder) {
    const struct {
        const char* what;
        std::vector<Element> elements;
        int sign;
    } cases[] = {
        {"diagonal 2, 3", {{1, 1, 2}, {2, 2, 3}}, 1},
        {"diagonal -1, 2, 3", {{1, 1, -1}, {2, 2, 2}, {3, 3, 3}}, -1},
        {"a swap", {{1, 2, 1}, {2, 1, 1}}, -1},
        {"a cycle of three", {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}}, 1},
        {"1 2 / 3 4: -2", {{1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}}, -1},
        {"0 2 1 / 1 0 0 / 0 1 -1: 3", {{1, 2, 2}, {1, 3, 1}, {2, 1, 1}, {3, 2, 1}, {3, 3, -1}}, 1},
    };
    for (const auto& [what, elements, sign] : cases) {
        SCOPED_TRACE(what);
        SparseMatrix matrix;
        Load(matrix, elements);
        ASSERT_TRUE(matrix.Factor());
        EXPECT_EQ(matrix.DeterminantSign(), sign);
    }

    // Refactored in the same order, and ordered afresh.
    std::mt19937 random(3);
    SparseMatrix matrix;
    for (int trial = 0; trial < 20; ++trial) {
        const std::vector<Element> elements = ShuffledRandomMatrix(30, random);
        Load(matrix, elements);
        ASSERT_TRUE(matrix.Factor());
        EXPECT_EQ(matrix.DeterminantSign(), DenseDeterminantSign(30, elements)) << trial;
    }
}

TEST(SparseMatrix, SolvesUnsymmetricSystemsWhosePatternKeepsGrowing) {
    std::mt19937 random(1);
    SparseMatrix matrix;
    for (const int size : {1, 2, 3, 10, 10, 50, 50, 300}) {
        SCOPED_TRACE(size);
        ExpectAllSolves(matrix, ShuffledRandomMatrix(size, random));
    }
}

TEST(SparseMatrix, AnElementIsFoundAgainAtItsPositionThroughEveryGrowth) {
    std::mt19937 random(2);
    std::vector<std::pair<int, int>> positions;
    for (int row = 1; row <= 300; ++row) {
        for (int k = 0; k < 40; ++k) positions.emplace_back(row, 1 + random() % 3000);
    }
    std::ranges::shuffle(positions, random);
    SparseMatrix matrix;
    std::map<std::pair<int, int>, MatrixEntry*> taken;
    for (const auto& [row, column] : positions) {
        MatrixEntry* entry = matrix.GetMatrixElement(row, column);
        EXPECT_EQ(taken.try_emplace({row, column}, entry).first->second, entry);
    }
    EXPECT_EQ(matrix.GetStatistics().elements, static_cast<int>(taken.size()));
    std::set<MatrixEntry*> distinct;
    for (const auto& [position, entry] : taken) {
        EXPECT_EQ(matrix.FindElement(position.first, position.second), entry);
        distinct.insert(entry);
    }
    EXPECT_EQ(distinct.size(), taken.size());
    for (int row = 1; row <= 300; ++row) EXPECT_EQ(matrix.FindElement(row, 3001), nullptr);
}

TEST(SparseMatrix, SearchesAndFactorsOnlyWhenItMust) {
    struct Step {
        Real diagonal;
        int orderings;
        int factorisations;
    };
    SparseMatrix matrix;
    for (const Step step : {Step{4, 1, 1}, {4, 1, 1}, {0.01, 1, 2}, {1e-15, 2, 3}, {0, 2, 4}}) {
        SCOPED_TRACE(step.diagonal);
        const std::vector<Element> elements = {
            {1, 1, step.diagonal}, {1, 2, 1}, {2, 1, 1}, {2, 2, step.diagonal}};
        Load(matrix, elements);
        ExpectSolves(matrix, elements, false, false);
        EXPECT_EQ(matrix.GetStatistics().orderings, step.orderings);
        EXPECT_EQ(matrix.GetStatistics().factorisations, step.factorisations);
    }
}

// d x2 + x3 = b2 and x3 = b3: no other row holds x2, so however small d becomes beside the rest of
// its row, the elimination never subtracts that row and x2 = (b2 - x3) / d stays as accurate as d.
// The row of d is taken as it is given, or after x1 is subtracted from it.
TEST(SparseMatrix, APivotThatNoLaterRowSubtractsMayBeSmallBesideItsRow) {
    for (const bool reduced : {false, true}) {
        SparseMatrix matrix;
        for (const Real diagonal : {1.0, 1e-9, 1e-15}) {
            SCOPED_TRACE(testing::Message() << "reduced " << reduced << " d " << diagonal);
            std::vector<Element> elements = {{1, 1, 1}, {2, 2, diagonal}, {2, 3, 1}, {3, 3, 1}};
            if (reduced) elements.push_back({2, 1, 1});
            Load(matrix, elements);
            ExpectSolves(matrix, elements, false, false);
            EXPECT_EQ(matrix.GetStatistics().orderings, 1);
        }
    }
}

TEST(SparseMatrix, NamesTheEquationThatCannotBeSolvedAndRecovers) {
    struct Case {
        const char* name;
        std::vector<Element> elements;
        Status status;
    };
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Case cases[] = {
        {"no elements", {{1, 1, 1}, {3, 3, 1}}, Status::Singular},
        {"zero column", {{1, 1, 1}, {2, 2, 0}, {2, 3, 1}, {3, 3, 1}}, Status::Singular},
        {"zero row", {{1, 1, 1}, {2, 2, 0}, {2, 3, 0}, {3, 2, 1}, {3, 3, 1}}, Status::Singular},
        {"not a number", {{1, 1, 1}, {2, 2, nan}, {3, 3, 1}}, Status::NotFinite},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SparseMatrix matrix;
        Load(matrix, test.elements);
        for (const FactorResult result :
             {matrix.Factor(), matrix.Factor(), matrix.FactorComplex()}) {
            EXPECT_EQ(result.status, test.status);
            EXPECT_EQ(result.equation, 2);
        }
        ExpectAllSolves(matrix, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    }
}

// The values are checked several at a time: each element of a row, and each place within such a
// group and after the last whole one, must be seen.
TEST(SparseMatrix, NamesTheRowOfAValueThatIsNotFiniteWhereverItLies) {
    std::vector<Element> chain;
    for (int node = 1; node <= 4; ++node) Connect(chain, node, node - 1);
    // Ground's elements are never read.
    std::erase_if(chain, [](const Element& e) { return e.row == 0 || e.column == 0; });
    const Real infinity = std::numeric_limits<Real>::infinity();
    for (const Real bad : {std::numeric_limits<Real>::quiet_NaN(), infinity, -infinity}) {
        for (std::size_t k = 0; k < chain.size(); ++k) {
            SCOPED_TRACE(testing::Message() << bad << " at element " << k);
            std::vector<Element> elements = chain;
            elements[k].real = bad;
            SparseMatrix matrix;
            Load(matrix, elements);
            const FactorResult result = matrix.Factor();
            EXPECT_EQ(result.status, Status::NotFinite);
            EXPECT_EQ(result.equation, elements[k].row);
            ExpectAllSolves(matrix, chain);
        }
    }
}

TEST(SparseMatrix, NoticesWhenAFactoredNetworkLosesItsPathToGround) {
    SparseMatrix matrix;
    std::vector<Element> floating;
    Connect(floating, 1, 2);
    Connect(floating, 2, 3);
    std::vector<Element> grounded = floating;
    Connect(grounded, 3, 0);

    ExpectAllSolves(matrix, grounded);
    Load(matrix, floating);
    EXPECT_EQ(matrix.Factor().status, Status::Singular);
    ExpectAllSolves(matrix, grounded);
}

// A megasiemens shunt in series with a gigaohm to ground: the gigaohm is a few units of rounding
// of the shunt's diagonal, and still sets the voltage that a nanoampere gives, 1 V.
TEST(SparseMatrix, APivotOfAFewRoundingUnitsKeepsTheConductanceItCarries) {
    SparseMatrix matrix;
    std::vector<Element> elements;
    Connect(elements, 1, 2, 1e6);
    Connect(elements, 2, 0, 1e-9);
    Load(matrix, elements);
    ASSERT_TRUE(matrix.Factor());
    std::vector<Real> rhs{0, 1e-9, 0};
    matrix.Solve(rhs);
    // The rounding of the diagonal alone allows about a tenth.
    EXPECT_NEAR(rhs[1], 1, 0.15);
    EXPECT_NEAR(rhs[2], 1, 0.15);
}

// V(1) = 3 V(2) through 2k from 1 to 2 and 1k from 2 to ground: the equations of node 2 and of
// the source that sets V(1) are the same up to a factor, and the current into node 2 makes them
// contradict each other. Elimination leaves rounding or nothing where the pivot would be.
TEST(SparseMatrix, ACurrentThatOnlyRoundingCouldCarryMakesTheMatrixSingular) {
    SparseMatrix matrix;
    std::vector<Element> elements;
    Connect(elements, 1, 2, 1 / 2e3);
    Connect(elements, 2, 0, 1 / 1e3);
    elements.insert(elements.end(), {{1, 3, 1}, {3, 1, 1}, {3, 2, -3}});
    Load(matrix, elements);
    std::vector<Real> rhs{0, 0, 1e-3, 0};
    FactorResult result = matrix.Factor();
    if (result) result = matrix.Solve(rhs);
    EXPECT_EQ(result.status, Status::Singular);
    EXPECT_NE(result.equation, 0);
}

TEST(SparseMatrix, ALongLineOnASupplyRailNeedsNoFillAndMovesNoElement) {
    constexpr int kRail = 1;
    constexpr int kNodes = 50'000;
    std::vector<Element> elements;
    Connect(elements, kRail, 0, kNodes);
    for (int node = 2; node <= kNodes; ++node) {
        Connect(elements, node, node - 1);
        Connect(elements, node, kRail);
    }
    SparseMatrix matrix;
    const MatrixEntry* first = matrix.GetMatrixElement(kRail, kRail);
    Load(matrix, elements);
    ExpectSolves(matrix, elements, false, false);
    EXPECT_EQ(matrix.GetStatistics().fillIns, 0);
    EXPECT_EQ(matrix.FindElement(kRail, kRail), first);
}

/// A square grid of nodes, each tied to ground and to its neighbours by unequal couplings, each a
/// little stronger one way than the other.
std::vector<Element> Grid(int side, std::mt19937& random) {
    std::uniform_real_distribution<Real> spread(0.5, 2);
    const auto couple = [&](std::vector<Element>& elements, int a, int b) {
        const Real conductance = spread(random);
        Connect(elements, a, b, conductance);
        elements.push_back({a, b, conductance / 4});
    };
    std::vector<Element> elements;
    for (int node = 1; node <= side * side; ++node) {
        Connect(elements, node, 0, spread(random));
        if (node % side != 0) couple(elements, node, node + 1);
        if (node > side) couple(elements, node, node - side);
    }
    return elements;
}

/// The elements summed by position, which counts from 0.
std::map<std::pair<int, int>, Real> Merged(const std::vector<Element>& elements) {
    std::map<std::pair<int, int>, Real> merged;
    for (const Element& element : elements) {
        if (element.row != 0 && element.column != 0) {
            merged[{element.row - 1, element.column - 1}] += element.real;
        }
    }
    return merged;
}

/// The order of the Markowitz search alone.
PivotOrder MarkowitzOrder(const SparseMatrix& matrix, const std::vector<Element>& elements) {
    std::vector<ElementPosition> positions;
    std::vector<Real> values;
    for (const auto& [position, value] : Merged(elements)) {
        positions.push_back({position.first, position.second});
        values.push_back(value);
    }
    return ChoosePivots<Real>(matrix.Size(), positions, std::span<const Real>(values)).value();
}

TEST(SparseMatrix, AGridFillsInFarLessThanItsBand) {
    constexpr int kSide = 60;
    std::mt19937 random(2);
    SparseMatrix matrix;
    ExpectAllSolves(matrix, Grid(kSide, random));
    constexpr int kBand = 2 * kSide * kSide * kSide;
    EXPECT_LT(matrix.GetStatistics().fillIns, kBand / 4);
}

TEST(SparseMatrix, FactorsLargerThanTheCachesOfACoreSolveAlike) {
    // Their rows of U, some megabytes, are read ahead of the backward substitution.
    constexpr int kSide = 110;
    std::mt19937 random(3);
    SparseMatrix matrix;
    ExpectAllSolves(matrix, Grid(kSide, random));
    EXPECT_GT(matrix.GetStatistics().elements + matrix.GetStatistics().fillIns, 300'000);
}

TEST(SparseMatrix, OrdersALargeGridFromItsPatternAndAChainByTheSearch) {
    // A power grid, with a capacitor's companion at every node, fed by a voltage source whose
    // branch has no diagonal element to pivot on.
    constexpr int kSide = 120;
    std::vector<Element> gridElements;
    for (int node = 1; node <= kSide * kSide; ++node) {
        Connect(gridElements, node, 0, 1e-3);
        if (node % kSide != 0) Connect(gridElements, node, node + 1);
        if (node > kSide) Connect(gridElements, node, node - kSide);
    }
    constexpr int kBranch = kSide * kSide + 1;
    gridElements.insert(gridElements.end(), {{1, kBranch, 1}, {kBranch, 1, 1}});
    SparseMatrix grid;
    Load(grid, gridElements);
    ExpectSolves(grid, gridElements, false, false);
    const SparseMatrix::Statistics statistics = grid.GetStatistics();
    EXPECT_TRUE(statistics.fillReducingOrder);
    // Dissecting a grid saves a good part of the fill, and more of the work, of eliminating the
    // nodes of fewest neighbours first.
    const PivotOrder markowitz = MarkowitzOrder(grid, gridElements);
    const auto markowitzElements =
        markowitz.pivots.size() + markowitz.lower.indices.size() + markowitz.upper.indices.size();
    EXPECT_LT(statistics.elements + statistics.fillIns, 0.9 * markowitzElements);
    EXPECT_LT(statistics.work, 0.75 * markowitz.work);

    // Eliminated from either end, a chain fills in nothing.
    std::vector<Element> chainElements;
    Connect(chainElements, 1, 0);
    for (int node = 2; node <= 5000; ++node) Connect(chainElements, node, node - 1);
    SparseMatrix chain;
    ExpectAllSolves(chain, chainElements);
    EXPECT_FALSE(chain.GetStatistics().fillReducingOrder);
    EXPECT_EQ(chain.GetStatistics().fillIns, 0);
}

TEST(SparseMatrix, AGridOrderedFromItsPatternChoosesOtherPivotsWhenItsOwnFail) {
    constexpr int kSide = 50;
    std::mt19937 random(4);
    SparseMatrix matrix;
    const std::vector<Element> grid = Grid(kSide, random);
    Load(matrix, grid);
    ExpectSolves(matrix, grid, false, false);
    ASSERT_TRUE(matrix.GetStatistics().fillReducingOrder);

    // The same pattern, with every diagonal element far too small to pivot on: each node is held
    // by its partner in a pair of neighbours, in blocks of [1e-9 1; 1 1e-9] that the other
    // couplings hardly disturb.
    std::vector<Element> paired;
    for (const auto& [position, value] : Merged(grid)) {
        const auto [row, column] = position;
        const bool partners = row / 2 == column / 2;
        paired.push_back({row + 1, column + 1, row == column ? 1e-9 : partners ? 1 : value / 100});
    }
    Load(matrix, paired);
    ExpectSolves(matrix, paired, false, false);
    EXPECT_EQ(matrix.GetStatistics().orderings, 2);
    EXPECT_TRUE(matrix.GetStatistics().fillReducingOrder);
}

// Two rows of a grid's separator are reduced together. When the first of them fails, the second
// must not leave what it had gathered behind for the next factorisation of the same order.
TEST(SparseMatrix, AFailedFactorisationLeavesNothingBehindForTheNext) {
    constexpr int kSide = 40;
    std::mt19937 random(5);
    const std::map<std::pair<int, int>, Real> merged = Merged(Grid(kSide, random));
    std::vector<ElementPosition> positions;
    std::vector<Real> values;
    for (const auto& [position, value] : merged) {
        positions.push_back({position.first, position.second});
        values.push_back(value);
    }
    constexpr int kSize = kSide * kSide;
    const std::vector<char> strongDiagonals(kSize, 0);
    const auto lines = ChooseFillReducingOrder(kSize, positions, strongDiagonals).value().lines;
    const PivotOrder order = DiagonalPivots(kSize, positions, lines);

    // The rows that are reduced together are those that share many rows of U; the first such row
    // in the order is made to fail by a pivot that is small beside the rest of its row.
    std::optional<int> paired;
    for (int step = 0; step + 2 < kSize && !paired; ++step) {
        std::set<int> shared(order.lower.Row(step).begin(), order.lower.Row(step).end());
        std::int64_t work = 0;
        for (const int earlier : order.lower.Row(step + 1)) {
            if (shared.contains(earlier)) work += std::ssize(order.upper.Row(earlier));
        }
        if (work >= 256) paired = step;
    }
    ASSERT_TRUE(paired);
    const int weakLine = order.pivots[*paired].row;
    std::vector<Real> weak = values;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].row == positions[i].column && positions[i].row != weakLine) weak[i] *= 1e6;
    }

    LuFactors<Real> reused(order, positions);
    ASSERT_EQ(reused.Refactor(weak, 1e-3), weakLine);
    ASSERT_FALSE(reused.Refactor(values));
    LuFactors<Real> fresh(order, positions);
    ASSERT_FALSE(fresh.Refactor(values));
    std::vector<Real> fromReused(kSize);
    std::iota(fromReused.begin(), fromReused.end(), 1);
    std::vector<Real> fromFresh = fromReused;
    reused.Solve(fromReused);
    fresh.Solve(fromFresh);
    EXPECT_EQ(fromReused, fromFresh);
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER

#include "engine/core/matrix/sparse_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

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
    } else {
        transposed ? matrix.SolveTransposed(real) : matrix.Solve(real);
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

TEST(SparseMatrix, SolvesUnsymmetricSystemsWhosePatternKeepsGrowing) {
    std::mt19937 random(1);
    SparseMatrix matrix;
    for (const int size : {1, 2, 3, 10, 10, 50, 50, 300}) {
        SCOPED_TRACE(size);
        ExpectAllSolves(matrix, ShuffledRandomMatrix(size, random));
    }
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

TEST(SparseMatrix, AGridFillsInFarLessThanItsBand) {
    constexpr int kSide = 60;
    // Unequal couplings, each a little stronger one way than the other.
    std::mt19937 random(2);
    std::uniform_real_distribution<Real> spread(0.5, 2);
    const auto couple = [&](std::vector<Element>& elements, int a, int b) {
        const Real conductance = spread(random);
        Connect(elements, a, b, conductance);
        elements.push_back({a, b, conductance / 4});
    };
    std::vector<Element> elements;
    for (int node = 1; node <= kSide * kSide; ++node) {
        Connect(elements, node, 0, spread(random));
        if (node % kSide != 0) couple(elements, node, node + 1);
        if (node > kSide) couple(elements, node, node - kSide);
    }
    SparseMatrix matrix;
    ExpectAllSolves(matrix, elements);
    constexpr int kBand = 2 * kSide * kSide * kSide;
    EXPECT_LT(matrix.GetStatistics().fillIns, kBand / 4);
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER

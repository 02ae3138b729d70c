/// Checks that hold for every device model, whatever its equations. A model's test describes a
/// richly parameterised device and biases in all of its regions:
///
///     const ModelCase kDiode{.letter = 'D', .probes = {"I", ""}, .model = "d(rs=2 cjo=1p)",
///                            .biases = {{0.7, 0}, {-3, 0}}};
///     MODEL_TEST_SUITE(Diode);
///     TEST_P(Diode, IsConsistent) {
///         ExpectAcMatchesDcSlopes(kDiode);
///         ExpectSymmetries(kDiode);
///     }
#pragma once

#include <string>
#include <vector>

#include "tests/engine/support/engine_test.h"

namespace vorna {

struct ModelCase {
    char letter = 0;
    /// For each terminal, the label of the current that enters by it; empty where there is none.
    std::vector<std::string> probes;
    std::string model;       ///< as on a `.model` card, after the name
    std::string complement;  ///< the same device of the opposite polarity, if there is one
    std::string instance;    ///< what follows the model's name on the element card
    std::vector<std::vector<double>> biases;  ///< each gives the voltage of every terminal
    double slopeTolerance = 0.01;
    bool hasMultiplier = true;
    bool hasAc = true;
    double frequency = 1e8;  ///< at which the device's charges matter
};

class ModelTest : public EngineTest {
protected:
    /// At low frequency, the AC current of every terminal in response to every other equals the
    /// central difference of two operating points.
    void ExpectAcMatchesDcSlopes(const ModelCase& device);

    /// In `.op`, `.ac` and `.tran uic`: the probes show the currents of sources in series, and
    /// these sum to zero; the complement at negated voltages carries negated currents; m=2 doubles
    /// them; bypassing does not change them.
    void ExpectSymmetries(const ModelCase& device);
};

/// As `ENGINE_TEST_SUITE`, for a suite that also uses the checks of `ModelTest`.
#define MODEL_TEST_SUITE(Suite)                                                           \
    class Suite : public ModelTest {};                                                    \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Solver::Normal, Solver::Alternate), \
                             SolverName)

}  // namespace vorna

/// Netlist in, results out: the fixture of the analysis and device tests. Every test of such a
/// suite runs in both builds of the engine.
///
///     ENGINE_TEST_SUITE(Divider);
///     TEST_P(Divider, Halves) {
///         const Results run = Simulate("V1 a 0 2 \n R1 a b 1k \n R2 b 0 1k \n .op");
///         EXPECT_THAT(run.Value("V(b)"), Within(1, 1e-9));
///     }
#pragma once

#include <gmock/gmock.h>

#include <complex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/run_engine.h"
#include "tests/support/scratch_directory.h"
#include "waveform/data/raw_dataset.h"

namespace vorna {

/// What a run has left. Asking for a value that it lacks throws, which fails the test.
struct Results {
    RunResult result;
    std::string log;
    std::optional<RawDataset> data;

    bool Has(std::string_view name) const { return data && data->FindVariable(name); }
    /// Of an operating point or a transfer function.
    double Value(std::string_view name) const;
    /// Interpolated at a time, a swept value or a noise frequency. Steps count from 0.
    double At(std::string_view name, double x, std::size_t step = 0) const;
    std::complex<double> Ac(std::string_view name, double frequency, std::size_t step = 0) const;
    /// The stored values of the first step, from the abscissa `from` on.
    std::vector<double> Values(std::string_view name, double from = -HUGE_VAL) const;
    double Max(std::string_view name, double from = -HUGE_VAL) const;
    double Min(std::string_view name, double from = -HUGE_VAL) const;
    /// The charge that a current carried from `from` on, by the trapezoid rule over the stored
    /// rows: in all (`net`) and either way (`moved`).
    struct Charge {
        double net = 0;
        double moved = 0;
    };
    Charge ChargeOf(std::string_view current, double from) const;
    /// As the log counts them; -1 where it does not.
    int NewtonIterations() const;

private:
    std::size_t Variable(std::string_view name) const;
    std::size_t RowAt(double x, std::size_t step) const;
};

/// Constants in the digits that the engine uses.
inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kBoltzmann = 1.3806503e-23;  ///< J/K
/// V²/Hz for each ohm at 27 °C.
inline constexpr double kFourKT = 4 * kBoltzmann * 300.15;

class EngineTest : public testing::TestWithParam<Solver> {
protected:
    EngineTest() { settings.solver = GetParam(); }

    /// Runs the cards, under a title line; throws with the log if the run fails.
    Results Simulate(std::string_view cards);
    /// The error text of a run that should fail; empty if it does not.
    std::string FailureOf(std::string_view cards) { return Run(cards).result.errorText; }
    Results Run(std::string_view cards) { return Run(cards, silentHost_); }
    Results Run(std::string_view cards, EngineHost& host);

    EngineSettings settings;
    RunControl control;
    ScratchDirectory directory;  ///< holds the netlist "case.cir", and any files that it reads

private:
    EngineHost silentHost_;
};

/// Matches a real or complex value that is off by no more than `relative` of the expected
/// magnitude.
MATCHER_P2(Within, expected, relative,
           "is within " + testing::PrintToString(relative) + " of " +
               testing::PrintToString(expected)) {
    const std::complex<double> target = expected;
    return std::abs(std::complex<double>(arg) - target) <= relative * std::abs(target);
}

std::string SolverName(const testing::TestParamInfo<Solver>& info);

/// Declares a suite whose `TEST_P`s run with both solvers.
#define ENGINE_TEST_SUITE(Suite)                                                          \
    class Suite : public EngineTest {};                                                   \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Solver::Normal, Solver::Alternate), \
                             SolverName)

}  // namespace vorna

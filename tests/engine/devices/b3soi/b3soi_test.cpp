#include <cmath>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

/// A one-micron device with impact ionisation, junction and bipolar currents, gate-induced
/// leakage, overlap and substrate capacitances; each case adds its selectors.
constexpr std::string_view kCard =
    "level=9 vth0={} u0=.05 tox=5n tsi=1e-7 tbox=2e-7 nsub=1e16 alpha0=1e-4 beta0=0 beta1=0"
    " beta2=.3 isbjt=1e-6 isdif=1e-7 isrec=1e-5 agidl=1e-11 bgidl=2e9 cgso=2e-10 cgdo=2e-10"
    " cgsl=1e-11 cgdl=1e-11 cgeo=1e-11 csdesw=1e-11 {}";

std::string Card(bool n, std::string_view extra) {
    return fmt::format("{} {}", n ? "nmos" : "pmos",
                       fmt::format(fmt::runtime(kCard), n ? 0.5 : -0.5, extra));
}

/// Drain, gate, source and substrate, and the extra nodes that `instance` asks for.
ModelCase SoiCase(std::string_view extra, std::string_view instance = "", int extraNodes = 0) {
    ModelCase device{
        .letter = 'M',
        .probes = {"Id", "Ig", "Is", "Ib"},
        .model = Card(true, extra),
        .complement = Card(false, extra),
        .instance = fmt::format("l=1u w=10u ad=1e-11 as=1e-11 pd=12u ps=12u {}", instance),
        .biases = {{1.5, 1.2, 0, 0}, {0.1, 1, 0, -1}, {0.4, -0.3, 0, 0.5}, {0, 0.8, 1.2, 0}},
        .slopeTolerance = 1e-3,
        .hasMultiplier = false,
        .hasAc = false};
    for (int i = 0; i < extraNodes; ++i) {
        device.probes.push_back("");
        for (std::vector<double>& bias : device.biases) bias.push_back(0.1 * (i + 1));
    }
    return device;
}

class B3soiConsistency : public ModelTest {
protected:
    B3soiConsistency() { settings.frontEnd.mosfetTerminalCount = 7; }
};
INSTANTIATE_TEST_SUITE_P(, B3soiConsistency, testing::Values(Solver::Normal, Solver::Alternate),
                         SolverName);

TEST_P(B3soiConsistency, EveryFilmAndChargeModel) {
    // The substrate's flat band takes the polarity once more than the film's voltages, unless
    // substrate and film are doped alike.
    for (const char* selectors : {"", "capmod=3", "capmod=2 xpart=.5", "capmod=3 xpart=1",
                                  "soimod=1", "soimod=2 nsub=1.7e17", "xpart=-1 csdmin=0"}) {
        const ModelCase device = SoiCase(selectors);
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(B3soiConsistency, EveryBodyContactGateNetworkAndHeatPath) {
    const ModelCase cases[] = {
        SoiCase("rbody=100", "", 1),
        SoiCase("rbody=100", "", 2),
        SoiCase("rgatemod=1 rshg=10"),
        SoiCase("rgatemod=2 rshg=10 xrcrg1=12"),
        SoiCase("rgatemod=3 rshg=10 xrcrg1=12"),
        SoiCase("igbmod=1 igcmod=1 tox=2n"),
        SoiCase("shmod=1 rth0=.01"),
        SoiCase("rsh=10", "nrd=1 nrs=1 agbcp=1e-12 aebcp=1e-12"),
    };
    for (const ModelCase& device : cases) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
    // The fifth node's voltage is the temperature rise, which keeps its sign in either polarity,
    // and the current into it is heat.
    ExpectAcMatchesDcSlopes(SoiCase("shmod=1 rth0=.01", "tnodeout", 1));
}

}  // namespace
}  // namespace vorna

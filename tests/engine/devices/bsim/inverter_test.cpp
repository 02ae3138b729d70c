#include <fmt/format.h>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

ENGINE_TEST_SUITE(Inverter);

/// An inverter switches its load rail to rail, and the probes read the currents of 0 V sources in
/// series with the drains.
TEST_P(Inverter, SwitchesRailToRail) {
    const struct {
        const char* name;
        const char* models;
    } cases[] = {
        {"BSIM1",
         ".model n nmos level=4 vfb=-.8 phi=.7 k1=.6 tox=.025 muz=600 mus=640 vdd=5 n0=1.5 u0=.05"
         " u1=.3 cgso=3e-10 cgdo=3e-10 cj=3e-4 rsh=20 js=1e-4\n"
         ".model p pmos level=4 vfb=-.8 phi=.7 k1=.6 tox=.025 muz=250 mus=270 vdd=5 n0=1.5 u0=.05"
         " u1=.3 cgso=3e-10 cgdo=3e-10 cj=3e-4 rsh=20 js=1e-4"},
        {"BSIM2",
         ".model n nmos level=5 tox=.025 cgso=3e-10 cgdo=3e-10 cj=3e-4 rsh=20 js=1e-4\n"
         ".model p pmos level=5 tox=.025 mu0=200 mus0=250 cgso=3e-10 cgdo=3e-10 cj=3e-4 rsh=20"
         " js=1e-4"},
        {"BSIM3", ".model n nmos level=8\n.model p pmos level=8 vth0=-.7 u0=150"},
        {"EKV",
         ".model n nmos level=12 cgso=3e-10 cgdo=3e-10 cj=3e-4 rsh=20\n"
         ".model p pmos level=12 kp=2e-5 cgso=3e-10 cgdo=3e-10 cj=3e-4 rsh=20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Results run = Simulate(fmt::format(
            "Vdd vdd 0 5\n Vin in 0 PULSE(0 5 1n 1n 1n 20n 40n)\n Vp out dp 0\n Vn out dn 0\n"
            " Mp dp in vdd vdd p l=2u w=20u ad=40p as=40p pd=24u ps=24u\n"
            " Mn dn in 0 0 n l=2u w=10u ad=20p as=20p pd=14u ps=14u\n C1 out 0 50f\n{}\n"
            " .tran 0.05n 80n",
            c.models));
        for (const double time : {0.5e-9, 38e-9}) EXPECT_NEAR(run.At("V(out)", time), 5, 0.01);
        for (const double time : {18e-9, 58e-9}) EXPECT_NEAR(run.At("V(out)", time), 0, 0.01);
        for (const double time : {2.5e-9, 22.5e-9, 23e-9}) {
            const double tolerance = 1e-3 * std::abs(run.At("I(Vp)", time)) + 1e-9;
            EXPECT_NEAR(run.At("Id(Mp)", time), run.At("I(Vp)", time), tolerance) << time;
            EXPECT_NEAR(run.At("Id(Mn)", time), run.At("I(Vn)", time), tolerance) << time;
        }
    }
}

}  // namespace
}  // namespace vorna

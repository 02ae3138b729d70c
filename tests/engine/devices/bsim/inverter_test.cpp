/*
 * Runs one CMOS inverter through two input pulses for each of four MOSFET model families. The
 * output must settle at both rails, and the device current probes must agree with the currents of
 * 0 V sources in series with the same terminals. One netlist serves all families, so each case has
 * to name its models n and p.
 */
#include <fmt/format.h>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

ENGINE_TEST_SUITE(Inverter);

/// An inverter switches its load rail to rail, and the probes read the currents of 0 V sources in
/// series with the drains, gates and bulks.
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
        // The input rises from 1 to 2 ns, stays at 5 V until 22 ns, is back at 0 V by 23 ns and
        // repeats after 40 ns. Each 0 V source has its second node at the device, so its positive
        // current flows into the terminal, the sign the probes use.
        const Results run = Simulate(fmt::format(
            "Vdd vdd 0 5\n Vin in 0 PULSE(0 5 1n 1n 1n 20n 40n)\n Vp out dp 0\n Vn out dn 0\n"
            " Vgp in gp 0\n Vgn in gn 0\n Vbp vdd bp 0\n Vbn 0 bn 0\n"
            " Mp dp gp vdd bp p l=2u w=20u ad=40p as=40p pd=24u ps=24u\n"
            " Mn dn gn 0 bn n l=2u w=10u ad=20p as=20p pd=14u ps=14u\n C1 out 0 50f\n{}\n"
            " .tran 0.05n 80n",
            c.models));
        // These times fall before the first edge and 15 ns after a falling one; 18 and 58 ns lie
        // 16 ns after the input reached 5 V.
        for (const double time : {0.5e-9, 38e-9}) EXPECT_NEAR(run.At("V(out)", time), 5, 0.01);
        for (const double time : {18e-9, 58e-9}) EXPECT_NEAR(run.At("V(out)", time), 0, 0.01);
        const struct {
            const char* probe;
            const char* source;
        } probes[] = {{"Id(Mp)", "I(Vp)"},  {"Id(Mn)", "I(Vn)"},  {"Ig(Mp)", "I(Vgp)"},
                      {"Ig(Mn)", "I(Vgn)"}, {"Ib(Mp)", "I(Vbp)"}, {"Ib(Mn)", "I(Vbn)"}};
        // Samples on or just after an edge, where charging currents add to the conducted ones: at
        // 22.5 ns the input is halfway down.
        for (const double time : {2.5e-9, 22.5e-9, 23e-9}) {
            for (const auto& [probe, source] : probes) {
                const double expected = run.At(source, time);
                // The 1 nA floor keeps the relative limit from vanishing where a current is close
                // to zero.
                EXPECT_NEAR(run.At(probe, time), expected, 1e-3 * std::abs(expected) + 1e-9)
                    << probe << " at " << time;
            }
        }
    }
}

}  // namespace
}  // namespace vorna

/*
 * Covers inductors, their couplings and hysteretic cores in complete simulations, from the ways of
 * giving a value to the messages that end a run. Expected values are closed forms, a hand-wired
 * equivalent circuit or, for the core, fluxes for 1 A and for the return to 0. Most tests append
 * an inductor form or an analysis to common cards, so the order of the joined text matters:
 * options of L1 have to come before the next line break.
 */
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using namespace std::complex_literals;
using testing::HasSubstr;
using testing::Not;

// Follows the node names on an inductor card; further options may be appended, and a repeated one
// such as br then replaces the value given here.
const std::string kCore = "50 hc=40 bs=0.4 br=0.2 a=1e-4 lm=0.05";

ENGINE_TEST_SUITE(Inductor);

TEST_P(Inductor, EveryFormOfTenMillihenriesAgreesInTimeAndFrequency) {
    // The second member is the series resistance the form should end up with. A plain inductor
    // gets 1 mOhm by default, which rser=0 or thev_induc=1 removes. With m=2 both 20m and its 4
    // ohms halve, and tc1=0.1 at 10 degrees above nominal doubles 5m.
    const std::pair<std::string, double> forms[] = {
        {"10m", 1e-3},
        {"10m rser=0", 0},
        {"10m \n .options thev_induc=1", 0},
        {"20m rser=4 m=2", 2},
        {"5m tc1=0.1 temp=37 rser=1", 1},
        {"flux=10m*x", 0},
        {"flux=V(k)*x rser=2 m=2 \n V2 k 0 20m", 1},
    };
    for (const auto& [form, rser] : forms) {
        SCOPED_TRACE(form);
        const std::string cards =
            "V1 a 0 PULSE(1 2 0 1n) ac 1 \n R1 a b 10 \n L1 b 0 " + form + "\n";
        const double r = 10 + rser;
        const Results tran = Simulate(cards + ".tran 5m");
        EXPECT_THAT(tran.At("I(L1)", 0), Within(1 / r, 1e-6));
        // The source steps from 1 to 2 V at time 0 with a time constant of 10m/r, so at 1 ms the
        // exponent is -r/10. For r = 10 that gives 163 mA.
        EXPECT_THAT(tran.At("I(L1)", 1e-3), Within((2 - std::exp(-r / 10)) / r, 2e-3));
        const Results ac = Simulate(cards + ".ac list 1 1k");
        EXPECT_THAT(ac.Ac("I(L1)", 1e3), Within(1.0 / (r + 1i * kTwoPi * 10.0), 1e-9));
    }
}

TEST_P(Inductor, ParasiticsActLikeTheSamePartsWiredUp) {
    for (const std::string option : {"", ".options thev_induc=1 \n"}) {
        // The second branch is L1 with m=2 written out: half of 200u, 10 and 1k, and twice 1n.
        // Rpar and Cpar span the series resistance as well as the inductance. L2 has rser=0 so
        // that Rser is its whole loss.
        const std::string cards = option + R"(
            V1 in 0 PULSE(1 3 1u 100n 100n 5u) ac 1
            R1 in a 100
            L1 a 0 200u rser=10 rpar=1k cpar=1n m=2
            R2 in b 100
            Rser b c 5
            L2 c 0 100u rser=0
            Rpar b 0 500
            Cpar b 0 2n
            .options plotwinsize=0
        )";
        const Results tran = Simulate(cards + ".tran 0 12u 0 10n");
        for (double time = 0; time < 12e-6; time += 0.35e-6) {
            EXPECT_NEAR(tran.At("I(L1)", time), tran.At("I(R2)", time), 1e-7) << time;
        }
        const Results ac = Simulate(cards + ".ac list 1k 300k");
        EXPECT_THAT(ac.Ac("I(L1)", 300e3), Within(ac.Ac("I(R2)", 300e3), 1e-9));
        EXPECT_THAT(
            Simulate(cards + ".noise V(a) V1 list 1k 9k").At("V(onoise)", 9e3),
            Within(Simulate(cards + ".noise V(b) V1 list 1k 9k").At("V(onoise)", 9e3), 1e-6));
    }
}

TEST_P(Inductor, StartsFromItsInitialCurrent) {
    // The last start has no uic, so the operating point itself has to hold the inductor at 1 A. In
    // all three the current then decays through 10 ohms with a time constant of 1 ms.
    const char* starts[] = {" ic=1 \n .tran 2m uic", "\n .ic I(L1)=1 \n .tran 2m uic",
                            "\n .ic I(L1)=1 \n .tran 2m"};
    for (const std::string form : {"10m", "10m rser=0", "flux=10m*x"}) {
        for (const char* start : starts) {
            SCOPED_TRACE(form + start);
            const Results run = Simulate("R1 a 0 10 \n L1 a 0 " + form + start);
            EXPECT_THAT(run.At("I(L1)", 0), Within(1, 2e-4));
            EXPECT_THAT(run.At("I(L1)", 1e-3), Within(1 / std::numbers::e, 3e-3));
        }
    }
}

TEST_P(Inductor, IsDampedOnlyOutsideSmallSignalRuns) {
    const std::string cards = "V1 a 0 1 ac 1 \n .options dampinductors=1 \n L1 a 0 ";
    // 1 V over rser alone is 1 uA; the damping adds as much again in the transient run and nothing
    // in the AC run below.
    EXPECT_THAT(Simulate(cards + "1u rser=1meg \n .tran 1").At("I(L1)", 0), Within(2e-6, 1e-6));
    EXPECT_THAT(Simulate(cards + "1u rser=1meg \n .ac list 1 2").Ac("I(L1)", 1),
                Within(1e-6, 1e-6));
    // Without inductance, the default 1 mOhm alone limits the current: 1 V gives 1000 A.
    EXPECT_THAT(Simulate(cards + "0 \n .tran 1").At("I(L1)", 1), Within(1e3, 1e-6));
}

TEST_P(Inductor, ACoreSaturatesAndRemembers) {
    const std::string cards = "I1 0 a PWL(0 0 1m 1 2m 0) ac 1 \n L1 a 0 " + kCore + "\n";
    EXPECT_THAT(Simulate(cards + ".ac list 1 1k").Ac("V(a)", 1e3),
                Within(1i * kTwoPi * 12.506, 1e-4));

    // A lossless inductor of 1 kH across it hardly loads it, and carries the flux as its current.
    const Results run = Simulate(cards + "L2 a 0 1k rser=1u \n .tran 0 2m 0 1u");
    // Flux over 1 kH is the current: 1.929 mVs at the 1 A peak reads 1.929 uA. The second check,
    // back at zero current, sees the flux that remains.
    EXPECT_THAT(run.At("I(L2)", 1e-3), Within(1.929e-6, 1e-3));
    EXPECT_THAT(run.At("I(L2)", 2e-3), Within(0.997e-6, 2e-3));
}

TEST_P(Inductor, ACoreDrivenIntoSaturationDoesNotOvershoot) {
    for (const char* gap : {"", " lg=0.1m"}) {
        const Results run =
            Simulate("V1 a 0 SINE(0 30 1k) \n R1 a b 10 \n .tran 5m \n L1 b 0 " + kCore + gap);
        EXPECT_THAT(run.log, Not(HasSubstr("too small")));
        // By the fifth period the start has died away, so both half-waves must reach the same
        // peak.
        EXPECT_THAT(run.Min("I(L1)", 4e-3), Within(-run.Max("I(L1)", 4e-3), 0.02));
        EXPECT_LT(run.Max("I(L1)"), 1.01 * 30 / 10) << "more than the resistor lets through";
    }
}

ENGINE_TEST_SUITE(Coupling);

TEST_P(Coupling, ATransformerKeepsItsRatioAtAnyTemperature) {
    // 100 degrees at -0.005 halves both windings. The ratio sqrt(4m/1m) = 2 survives only if the
    // mutual inductance is halved too, which means taking it from the adjusted values.
    for (const std::string temperature : {"", " tc1=-0.005 temp=127"}) {
        const std::string cards = "V1 a 0 SINE(0 1 100k) ac 1 rser=1m \n R1 b 0 1meg \n L1 a 0 1m" +
                                  temperature + "\n L2 b 0 4m" + temperature + "\n K1 L1 L2 ";
        EXPECT_THAT(Simulate(cards + "1 \n .ac list 1 100k").Ac("V(b)", 100e3), Within(2, 1e-4));
        // 12.5 us is one and a quarter periods of 100 kHz, where the input peaks at 1 V.
        EXPECT_THAT(Simulate(cards + "1 \n .tran 20u").At("V(b)", 12.5e-6), Within(2, 5e-3));
        const Results clamped = Simulate(cards + "-1.5 \n .ac list 1 100k");
        EXPECT_THAT(clamped.Ac("V(b)", 100e3), Within(-2, 1e-4));
        EXPECT_THAT(clamped.log,
                    HasSubstr("Changing mutual coupling coefficient from -1.5 to -1."));
    }
}

TEST_P(Coupling, InitialCurrentsCountInBothWindings) {
    const Results run = Simulate(R"(
        L1 a 0 1m ic=1
        L2 b 0 1m ic=1
        K1 L1 L2 0.99
        R1 a 0 1
        R2 b 0 1
        .tran 3m uic)");
    EXPECT_THAT(run.Max("I(L1)"), Within(1, 1e-6));
    // Equal currents in equal windings support each other, so each acts as 1m * (1 + 0.99) = 1.99
    // mH into 1 ohm and falls to 1/e after 1.99 ms.
    EXPECT_THAT(run.At("I(L2)", 1.99e-3), Within(1 / std::numbers::e, 3e-3));
}

TEST_P(Coupling, CarriesTheNoiseOfAWindingToTheOtherSide) {
    const Results run = Simulate(R"(
        V1 a 0 0
        L1 a 0 1 rser=1
        L2 b 0 4 rser=0
        K1 L1 L2 1
        .noise V(b) V1 list 1k 2k)");
    // V1 holds a at zero, so the noise of the 1 ohm in L1 drops across its winding, whose
    // reactance of 6.3k dwarfs it. The ratio sqrt(4/1) = 2 carries it to b; L2 has no resistance
    // to add noise.
    EXPECT_THAT(run.At("V(onoise)", 1e3), Within(2 * std::sqrt(kFourKT), 1e-4));
}

ENGINE_TEST_SUITE(MagneticsErrors);

TEST_P(MagneticsErrors, EndTheRunWithTheirReason) {
    const std::string coupled = "\n K1 L1 L2 0.5";
    // Limits are checked after temperature scaling: tbr=0.02 over 100 degrees triples br to 0.6,
    // above bs, and thc=-1 over 10 degrees turns hc negative. A br equal to bs is refused as well.
    // The last case names the same pair in the opposite order, which still counts as a duplicate.
    const std::pair<std::string, const char*> cases[] = {
        {"L1 a 0 rser=1", "Missing inductance value for \"L1\""},
        {"L1 a 0 flux=s", "L1: Unknown quantity in behavioral inductor: s"},
        {"L1 a 0 50 hc=40", "L1: Missing(or zero) saturation flux density(Bs) for non-linear"},
        {"L1 a 0 " + kCore + " br=0.4", "L1: Remnant flux density(Br) must be less than"},
        {"L1 a 0 " + kCore + " tbr=0.02 temp=127", "L1(Temp=400.15): Remnant flux density(Br=0.6)"},
        {"L1 a 0 " + kCore + " thc=-1 temp=37", "L1: Coercive force(Hc) must be greater than zero"},
        {coupled, "K1: coupling to non-existent inductor L1."},
        {"L1 a a 1" + coupled, "K1: coupling to shorted-out(ignored) inductor L1."},
        {"L1 a 0 1 m=0" + coupled, "K1: Coupled to inductor L1 with zero mfactor."},
        {"L1 a 0 flux=x" + coupled, "aren't supported between arbitrary inductors: L1"},
        {"L1 a 0 " + kCore + coupled, "aren't supported between non-linear inductors: L1"},
        {"L1 a 0 1" + coupled + "\n K2 L2 L1 0.1", "\"L2\" and \"L1\" is multiply defined."},
    };
    for (const auto& [cards, reason] : cases) {
        // L2 is added here, after the couplings that name it, so a coupling may precede its
        // inductors; the case made of the coupling alone fails for want of L1.
        EXPECT_THAT(FailureOf(cards + "\n L2 b 0 1 \n R1 a b 1 \n .op"), HasSubstr(reason))
            << cards;
    }
}

}  // namespace
}  // namespace vorna

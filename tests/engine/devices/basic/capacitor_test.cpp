/*
 * Runs small netlists through the simulator and compares a capacitor's waveforms, AC response,
 * noise and log messages with closed-form values or a hand-wired equivalent. A test keeps the
 * shared cards in one string and appends the capacitor options or the analysis that vary.
 * FailureOf supplies the message where a netlist has to be rejected.
 */
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using namespace std::complex_literals;
using testing::HasSubstr;
using testing::Not;

ENGINE_TEST_SUITE(Capacitor);

TEST_P(Capacitor, EveryWayToGiveTheValueAgreesInTimeAndFrequency) {
    // The edge case subtracts narrow from both sides: 20u by 10u of area at -25m gives -5p, and
    // 60u of perimeter at 250n gives 15p. In the last two, 10 degrees of warming doubles 5p: 1 +
    // 0.05*10 + 0.005*100 = 2 and 1 + 0.1*10 = 2.
    const char* tenPicofarads[] = {
        "10p",
        "2.5p m=4",
        "plate l=100u w=100u \n .model plate cap cj=1m",
        "edge l=30u \n .model edge cap cjsw=250n narrow=10u defw=20u cj=-25m",
        "scaled 1p \n .model scaled cap c=2 scale=5",
        "5p tc=0.05,0.005 temp=37",
        "warm 5p \n .model warm cap tc1=0.1 t_rel_global=10",
    };
    for (const std::string value : tenPicofarads) {
        SCOPED_TRACE(value);
        const std::string cards =
            "V1 a 0 PULSE(0 1 0 1p) ac 1 \n R1 a b 1k \n C1 b 0 " + value + "\n";
        const Results tran = Simulate(cards + ".tran 50n");
        // 1k and 10p make a time constant of 10 ns, so the charge is at 1 - 1/e here. The AC
        // frequency is the matching corner, where 1/(1 + i) is 0.5 - 0.5i.
        EXPECT_THAT(tran.At("V(b)", 10e-9), Within(0.63212, 3e-3));
        EXPECT_THAT(tran.At("I(C1)", 10e-9), Within(0.36788e-3, 5e-3));
        const Results ac = Simulate(cards + ".ac list 1 15.915494meg");
        EXPECT_THAT(ac.Ac("V(b)", 15.915494e6), Within(0.5 - 0.5i, 1e-6));
    }
}

TEST_P(Capacitor, ParasiticsActLikeTheSamePartsWiredUp) {
    // With m=2 the resistances and the inductance of C1 halve and its capacitances double, which
    // gives the parts wired at b. Lser needs rser=0 because an inductor otherwise brings 1 mOhm of
    // its own.
    const std::string cards = R"(
        V1 in 0 PULSE(1 3 1u 100n 100n 5u) ac 1
        R1 in a 1
        C1 a 0 0.5u rser=1 lser=2u rlshunt=8 rpar=40 cpar=50n m=2
        R2 in b 1
        Rser b c 0.5
        Lser c d 1u rser=0
        Rlshunt c d 4
        C2 d 0 1u
        Rpar b 0 20
        Cpar b 0 100n
        .options plotwinsize=0
    )";
    for (const char* analysis :
         {".tran 0 12u 0 10n", ".options method=gear \n .tran 0 12u 0 10n"}) {
        const Results tran = Simulate(cards + analysis);
        for (double time = 0; time < 12e-6; time += 0.35e-6) {
            EXPECT_NEAR(tran.At("V(a)", time), tran.At("V(b)", time), 1e-5) << time;
            // I(C1) has to include the current of the parasitics, since R2 carries that of the
            // whole wired network.
            EXPECT_NEAR(tran.At("I(C1)", time), tran.At("I(R2)", time), 1e-5) << time;
        }
    }
    const Results ac = Simulate(cards + ".ac list 1k 160k 5meg");
    const Results folded = Simulate(cards + ".noise V(a) V1 list 1k 160k 5meg");
    const Results wired = Simulate(cards + ".noise V(b) V1 list 1k 160k 5meg");
    // 160 kHz lies next to the series resonance of 1u with 1u, at 159 kHz.
    for (const double frequency : {1e3, 160e3, 5e6}) {
        EXPECT_THAT(ac.Ac("I(C1)", frequency), Within(ac.Ac("I(R2)", frequency), 1e-9));
        EXPECT_THAT(folded.At("V(onoise)", frequency),
                    Within(wired.At("V(onoise)", frequency), 1e-6));
    }
}

TEST_P(Capacitor, GetsAMinimumShuntUnlessItDeclines) {
    const std::string cards = "I1 0 a ac 1 \n .ac list 1 5.03292meg \n C1 a 0 1u rser=10m lser=1n";
    EXPECT_THAT(Simulate(cards + " rpar=1meg").log, HasSubstr("C1: increased Cpar to 1e-12"));
    // An explicit cpar=0 counts as a choice and is left alone. At the resonance of 1u with 1n only
    // rser remains, so 1 A gives 10 mV.
    const Results declined = Simulate(cards + " rpar=1meg cpar=0");
    EXPECT_THAT(declined.log, Not(HasSubstr("Cpar")));
    EXPECT_THAT(declined.Ac("V(a)", 5.03292e6), Within(10e-3, 1e-4));
}

TEST_P(Capacitor, VoltageCoefficientsShapeTheChargeAndTheAcCapacitance) {
    // q = 1u (v + 0.05 v² + 0.01 v³), which is 2.28 µC at 2 V; the slope there is 1.32 µF.
    const std::string model = ".model varying cap vc1=0.1 vc2=0.03 \n";
    const Results ac = Simulate(model + "V1 a 0 2 ac 1 \n C1 a 0 varying 1u \n .ac list 1 1k");
    EXPECT_THAT(ac.Ac("I(C1)", 1e3), Within(1i * kTwoPi * 1e3 * 1.32e-6, 1e-9));
    // 1 mA for 2.28 ms delivers the 2.28 µC that belong to 2 V; a series 1k adds its own 1 V.
    for (const auto& [rser, drop] : {std::pair("0", 0), {"1k", 1}}) {
        const Results tran =
            Simulate(model + "I1 0 a 1m \n .tran 3m uic \n C1 a 0 varying 1u rser=" + rser);
        EXPECT_THAT(tran.At("V(a)", 2.28e-3), Within(2 + drop, 3e-3));
    }
}

TEST_P(Capacitor, StartsFromItsOwnConditionBeforeThatOfItsNodes) {
    // R1 discharges 1u with a time constant of 1 ms, so the value at 1 ms is the starting voltage
    // over e and shows which condition won.
    for (const auto& [condition, start] : {std::pair("", 2), {"ic=3", 3}, {"ic=3 rser=1m", 3}}) {
        const Results run = Simulate(
            std::string("R1 a 0 1k \n .ic V(a)=2 \n .tran 2m uic \n C1 a 0 1u ") + condition);
        EXPECT_THAT(run.At("V(a)", 1e-3), Within(start / std::numbers::e, 3e-3)) << condition;
    }
}

TEST_P(Capacitor, NoCapacitanceIsAnOpenCircuitButNoValueIsAnError) {
    const std::string cards = "V1 a 0 ac 1 \n R1 a b 1k \n .ac list 1 1k \n C1 b 0 ";
    for (const char* nothing : {"0", "0 rser=1", "1u m=0"}) {
        EXPECT_THAT(Simulate(cards + nothing).Ac("V(b)", 1e3), Within(1, 1e-9)) << nothing;
    }
    EXPECT_THAT(FailureOf(cards + "rser=1"), HasSubstr("Missing capacitance value for \"C1\""));
}

}  // namespace
}  // namespace vorna

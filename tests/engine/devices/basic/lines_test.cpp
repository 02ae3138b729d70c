#include <fmt/format.h>

#include <numbers>

#include "engine/devices/basic/lines/coupled_line_fit.h"
#include "engine/devices/basic/lines/line_fit.h"
#include "engine/devices/basic/lines/lossy_line_kernels.h"
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;

constexpr std::string_view kStep = "V1 s 0 PULSE(0 1 0 100p 100p 1 2) AC 1 \n R1 s a 50 \n";
constexpr std::string_view kLossyLines[] = {
    "O1 a 0 b 0 m \n .model m LTRA(r=10 l=250n c=100p len=10) \n",
    "O1 a 0 b 0 m \n .model m LTRA(r=10 l=250n c=100p len=10 mixedinterp nosteplimit) \n",
    "O1 a 0 b 0 m \n .model m LTRA(r=10 l=250n c=100p len=10) \n .options trytocompact reltol=1e-4 "
    "\n",
    "Y1 a b m \n .model m TXL(r=10 l=250n c=100p len=10) \n",
    "P1 a 0 b 0 m \n .model m CPL(r=10 l=250n c=100p length=10) \n",
};

template <class... Cards>
std::string Deck(const Cards&... cards) {
    return (std::string() += ... += cards);
}

ENGINE_TEST_SUITE(Lines);

TEST_P(Lines, AMismatchedLoadReflects) {
    for (const char* line : {"T1 a 0 b 0 z0=50 td=10n \n", "T1 a 0 b 0 zo=50 f=50meg nl=.5 \n",
                             "O1 a 0 b 0 m \n .model m LTRA(l=250n c=100p len=2) \n",
                             "Y1 a b m length=2 \n .model m TXL(l=250n c=100p len=9) \n"}) {
        SCOPED_TRACE(line);
        const Results run = Simulate(Deck(kStep, line, "R2 b 0 150 \n .tran 40n"));
        EXPECT_NEAR(run.At("V(b)", 9e-9), 0, 1e-3);
        EXPECT_THAT(run.At("V(b)", 15e-9), Within(0.75, 2e-3));
        EXPECT_THAT(run.At("V(a)", 15e-9), Within(0.5, 2e-3));
        EXPECT_THAT(run.At("V(a)", 25e-9), Within(0.75, 2e-3));
    }
}

// Each line is an exact delay: the 0.5 V edge that enters the 50 ohm line crosses into the 75 ohm
// one at 1 ns as 0.6 V, and reaches the 50 ohm load at 2 ns as 0.48 V, the first echo returning
// there at 4 ns. The second line passes on corners that only the first line's far end has.
TEST_P(Lines, CascadedLinesDelayAnEdgeExactly) {
    const Results run = Simulate(Deck(kStep,
                                      "T1 a 0 m 0 z0=50 td=1n \n T2 m 0 b 0 z0=75 td=1n \n"
                                      "R2 b 0 50 \n .tran 30n"));
    EXPECT_EQ(run.At("V(m)", 0.99e-9), 0);
    EXPECT_THAT(run.At("V(m)", 1.05e-9), Within(0.3, 1e-3));
    EXPECT_THAT(run.At("V(m)", 1.5e-9), Within(0.6, 1e-3));
    for (const double early : {1.5e-9, 1.947e-9, 1.999e-9}) EXPECT_EQ(run.At("V(b)", early), 0);
    EXPECT_THAT(run.At("V(b)", 2.05e-9), Within(0.24, 1e-3));
    for (const double held : {2.11e-9, 3e-9, 3.99e-9}) {
        EXPECT_THAT(run.At("V(b)", held), Within(0.48, 1e-3));
    }
    EXPECT_THAT(run.At("V(b)", 29e-9), Within(0.5, 1e-3));
}

// From 10 ohm, 1 V sends 0.833 V into the 50 ohm line; the junctions pass 1.286 of it into 90 ohm,
// 0.5 of that into 30 ohm, and the 1k load doubles it by 1.942: 1.040 V from 3.1 ns, until the
// echo of the last line returns at 4.4 ns. Read past the corners by the long steps of a long run,
// nothing overshoots.
TEST_P(Lines, UnevenCascadedLinesHoldEachFront) {
    const Results run = Simulate(
        "V1 s 0 PULSE(0 1 0 100p 100p 20n 50n) \n R1 s a 10 \n T1 a 0 m 0 z0=50 td=1n \n"
        "T2 m 0 n 0 z0=90 td=1.3n \n T3 n 0 b 0 z0=30 td=0.7n \n R2 b 0 1k \n .tran 200n");
    EXPECT_EQ(run.At("V(b)", 2.99e-9), 0);
    for (double time = 3.11e-9; time < 4.4e-9; time += 10e-12) {
        EXPECT_THAT(run.At("V(b)", time), Within(1.04022, 1e-3)) << time;
    }
}

// A run so long that its steps are not held within the delay, beside a source whose edges make
// them shrink and grow, reads most waves from within the present step. On 1 V, the far end holds
// 1 V. Through 50 ohm into 75 ohm, a step climbs to 1000/1050 V by the echoes of -0.2 at the
// source and of 0.8605 at the 1k load: 0.6 V enters, 1.1163 V reaches the load, then 0.9242,
// 0.9572 and 0.9515; a line far shorter than the edge passes the edge on as it comes.
TEST_P(Lines, ALineFarShorterThanTheStepsPassesEachWaveOnOnce) {
    for (const double delay : {1e-12, 10e-12, 100e-12, 1e-9, 10e-9}) {
        SCOPED_TRACE(delay);
        const double stop = 2e6 * delay;
        const std::string line =
            fmt::format("T1 a 0 b 0 z0=75 td={} \n R1 b 0 1k \n .tran 0 {} \n", delay, stop);
        const std::string beside =
            fmt::format("V2 f 0 PULSE(0 1 0 1n 1n {} {}) \n R2 f 0 50 \n", stop / 40, stop / 20);
        const Results held = Simulate(Deck("V1 a 0 1 \n", line, beside));
        EXPECT_NEAR(held.Min("V(b)"), 1, 1e-9);
        EXPECT_NEAR(held.Max("V(b)"), 1, 1e-9);

        const double edge = stop / 2;
        const Results run = Simulate(Deck(
            fmt::format("V1 s 0 PULSE(0 1 {} 100p 100p 1 2) \n Rs s a 50 \n", edge), line, beside));
        EXPECT_NEAR(run.Min("V(b)"), 0, 1e-9);
        const double settled = edge + 100e-12 + 30 * delay;
        EXPECT_THAT(run.Min("V(b)", settled), Within(1000.0 / 1050, 1e-6));
        EXPECT_THAT(run.Max("V(b)", settled), Within(1000.0 / 1050, 1e-6));
        if (delay < 1e-9) continue;
        const double middle = edge + 50e-12;
        EXPECT_THAT(run.At("V(a)", middle + 0.5 * delay), Within(0.6, 1e-3));
        EXPECT_THAT(run.At("V(a)", middle + 2.5 * delay), Within(1.01302, 1e-3));
        EXPECT_EQ(run.At("V(b)", middle + 0.5 * delay), 0);
        const double ladder[] = {1.11628, 0.92417, 0.95723, 0.95154};
        for (int k = 0; k < 4; ++k) {
            EXPECT_THAT(run.At("V(b)", middle + (2 * k + 1.5) * delay), Within(ladder[k], 1e-3))
                << k;
        }
    }
}

// Only a delay longer than a millionth of the run holds the steps within half of it: held within
// half a nanosecond, this millisecond would take two million steps. The far end settles at the
// divider's 1000 / 1050 V.
TEST_P(Lines, ADelayOfAMillionthOfTheRunLeavesTheStepsFree) {
    const Results run = Simulate(
        "V1 s 0 PULSE(0 1 10u 1n 1n 100u 200u) \n R1 s a 50 \n T1 a 0 b 0 z0=75 td=1n \n"
        "R2 b 0 1k \n .tran 0 1m");
    EXPECT_LT(run.NewtonIterations(), 100'000);
    EXPECT_THAT(run.At("V(b)", 50e-6), Within(1000.0 / 1050, 1e-6));
}

TEST_P(Lines, AChargedLineDischargesForTwoDelays) {
    const std::pair<const char*, const char*> kCases[] = {
        {"T1 a 0 b 0 z0=50 td=10n ic=2,0,2 \n", "Ia(T1)"},
        {"O1 a 0 b 0 m ic=2,0,2 \n .model m LTRA(l=250n c=100p len=2) \n", "Ia(O1)"},
    };
    for (const auto& [line, current] : kCases) {
        SCOPED_TRACE(line);
        const Results run = Simulate(Deck(line, "R1 a 0 50 \n .tran 0 30n 0 50p uic"));
        EXPECT_THAT(run.At("V(a)", 18e-9), Within(1, 1e-3));
        EXPECT_THAT(run.At(current, 5e-9), Within(-0.02, 1e-3));
        EXPECT_THAT(run.At("V(b)", 5e-9), Within(2, 1e-3));
        EXPECT_NEAR(run.At("V(b)", 15e-9), 0, 1e-3);
        EXPECT_NEAR(run.At("V(a)", 25e-9), 0, 1e-3);
    }
}

TEST_P(Lines, AnOpenLineGainsOneOverCosh) {
    using Complex = std::complex<double>;
    const Complex j(0, 1);
    struct Case {
        const char* line;
        Complex gammaLength;  ///< at 1000 rad/s
        double tolerance;
    };
    const Case kCases[] = {
        {"T1 a 0 b 0 z0=50 td=1m", j, 1e-5},
        {"U1 a b 0 m l=1 n=20 \n .model m URC(rperl=1k cperl=1u k=1.1)", sqrt(j), 0.01},
        {"U1 a b 0 m l=1 \n .model m URC(rperl=1k cperl=1u isperl=1e-30 k=1.1 fmax=1meg)", sqrt(j),
         0.01},
        {"O1 a 0 b 0 m \n .model m LTRA(r=1k c=1u len=1)", sqrt(j), 1e-5},
        {"O1 a 0 b 0 m \n .model m LTRA(r=1k l=2 c=1u len=1)", sqrt(j * (1.0 + 2.0 * j)), 1e-5},
        {"O1 a 0 b 0 m \n .model m LTRA(r=1k g=1m len=2)", 2, 1e-5},
    };
    for (const Case& line : kCases) {
        SCOPED_TRACE(line.line);
        const Results run = Simulate(Deck("V1 a 0 AC 1 \n", line.line, "\n .ac list 159.15494 1k"));
        EXPECT_THAT(run.Ac("V(b)", 159.15494),
                    Within(1.0 / cosh(line.gammaLength), line.tolerance));
    }
}

TEST_P(Lines, ALossyLineAttenuatesTheFrontAndSettlesToItsResistance) {
    for (std::string_view line : kLossyLines) {
        SCOPED_TRACE(line);
        const Results run = Simulate(Deck(kStep, line, "R2 b 0 50 \n .tran 0 1u 0 1n"));
        EXPECT_NEAR(run.At("V(b)", 48e-9), 0, 1e-3);
        EXPECT_THAT(run.At("V(b)", 51e-9), Within(0.5 / std::numbers::e, 0.02));
        EXPECT_THAT(run.At("V(b)", 1e-6), Within(0.25, 0.01));
    }
}

TEST_P(Lines, ABiasedLineStartsAtRest) {
    for (std::string_view line : kLossyLines) {
        SCOPED_TRACE(line);
        const Results run =
            Simulate(Deck("V1 s 0 1 \n R1 s a 50 \n", line, "R2 b 0 50 \n .tran 300n"));
        EXPECT_THAT(run.Min("V(b)"), Within(0.25, 1e-5));
        EXPECT_THAT(run.Max("V(b)"), Within(0.25, 1e-5));
    }

    // A leaky line is a resistive ladder at DC: sqrt(r g) len = 1, sqrt(r / g) = 100 ohms.
    const double far = 1 / (2 * std::cosh(1.0) + (100.0 / 50 + 50.0 / 100) * std::sinh(1.0));
    for (const char* line :
         {"Y1 a b m \n .model m TXL(r=10 l=250n g=1m c=100p len=10) \n",
          "P1 a 0 b 0 m \n .model m CPL(r=10 l=250n g=1m c=100p length=10) \n"}) {
        SCOPED_TRACE(line);
        const Results leaky =
            Simulate(Deck("V1 s 0 1 \n R1 s a 50 \n", line, "R2 b 0 50 \n .tran 0 2u 0 1n"));
        EXPECT_THAT(leaky.Min("V(b)"), Within(far, 1e-4));
        EXPECT_THAT(leaky.Max("V(b)"), Within(far, 1e-4));
    }
}

TEST_P(Lines, AnRcLineDiffuses) {
    // The slowest term of the series for an open line: 1 - 4/pi exp(-pi^2 t / 4RC).
    const Results run = Simulate(
        "V1 a 0 PULSE(0 1 0 1n 1n 1 2) \n O1 a 0 b 0 m \n .model m LTRA(r=1k c=1u len=1) \n .tran "
        "0 .6m 0 1u");
    EXPECT_THAT(run.At("V(b)", 0.5e-3), Within(0.62922, 2e-3));
}

TEST_P(Lines, AFittedLineMayBeDistortionlessAndRunForMilliseconds) {
    const Results run =
        Simulate(Deck("V1 s 0 PULSE(0 1 3m 1u 1u 1 2) \n R1 s a 50 \n Y1 a b m \n R2 b 0 50 \n",
                      ".model m TXL(r=25 l=25u g=10m c=10n len=2) \n .tran 3.1m"));
    EXPECT_THAT(run.At("V(b)", 3.05e-3), Within(0.5 / std::numbers::e, 1e-4));
}

std::string CoupledPair(std::string_view constants,
                        std::string_view analysis = ".tran 0 8n 0 10p") {
    return Deck(kStep, "R2 q 0 50 \n P1 a q 0 b f 0 m \n R3 b 0 50 \n R4 f 0 50 \n .model m CPL(",
                constants, " length=1) \n", analysis);
}

TEST_P(Lines, CrosstalkFollowsTheEvenAndOddModes) {
    const Results run = Simulate(CoupledPair("l=250n 50n 250n c=100p -10p 100p r=0 0 0"));
    EXPECT_THAT(run.At("V(q)", 3e-9), Within(37.8e-3, 0.01));
    EXPECT_THAT(run.At("V(f)", 5e-9), Within(-0.248, 0.01));

    // With equal speeds only the impedances differ: 61.24 and 40.82 ohms, which pass equal shares.
    const Results even = Simulate(CoupledPair("l=250n 50n 250n c=100p -20p 100p r=0 0 0"));
    EXPECT_THAT(even.At("V(q)", 3e-9), Within(50.5e-3, 0.01));
    EXPECT_NEAR(even.Min("V(f)"), 0, 1e-3);
}

TEST_P(Lines, CoupledLinesRunForMillisecondsAndBoundTheirOwnStep) {
    // The same pair a thousand times longer, stepped only after the 32-bit picosecond clock
    // would have run out.
    const Results late = Simulate(
        "V1 s 0 PULSE(0 1 2.2m 50n 50n 1 2) \n R1 s a 50 \n R2 q 0 50 \n P1 a q 0 b f 0 m \n"
        "R3 b 0 50 \n R4 f 0 50 \n .model m CPL(l=250u 50u 250u c=100n -10n 100n r=0 0 0 "
        "length=1) \n .tran 0 2.21m 0 20n");
    EXPECT_THAT(late.At("V(q)", 2.203e-3), Within(37.8e-3, 0.01));
    EXPECT_THAT(late.At("V(f)", 2.204949e-3), Within(-0.248, 0.01));

    // A maximum step far beyond both mode delays.
    const Results coarse =
        Simulate(CoupledPair("l=250n 50n 250n c=100p -10p 100p r=0 0 0", ".tran 0 2u 0 1u"));
    EXPECT_THAT(coarse.At("V(b)", 2e-6), Within(0.5, 1e-3));
    EXPECT_NEAR(coarse.At("V(f)", 2e-6), 0, 1e-4);
}

TEST_P(Lines, ACoupledLineFarShorterThanTheStepsPassesItsFarEndIntoTheMatrix) {
    // Delays of 5 ps, in steps of up to 50 ns: the stub is a pair of wires.
    const Results run = Simulate(
        "V1 s 0 PULSE(0 1 1u 100n 100n 1 2) \n R1 s a 50 \n R2 q 0 50 \n P1 a q 0 b f 0 m \n"
        "R3 b 0 50 \n R4 f 0 50 \n .model m CPL(l=250n 50n 250n c=100p -10p 100p r=0 0 0 "
        "length=1m) \n .tran 0 10u 0 50n");
    EXPECT_THAT(run.At("V(b)", 5e-6), Within(0.5, 1e-6));
    EXPECT_NEAR(run.At("V(f)", 5e-6), 0, 1e-6);
}

TEST_P(Lines, UnevenLossyConductorsAgreeWithAFineLadder) {
    constexpr int kSections = 100;
    std::string ladder = "V2 t 0 PULSE(0 1 0 2n 2n 1 2) \n R5 t x0 50 \n R6 y0 0 50 \n";
    for (int i = 0; i < kSections; ++i) {
        ladder += fmt::format(
            "Lx{0} x{0} x{1} 2.5n rser=.05 \n Ly{0} y{0} y{1} 4n rser=.2 \n K{0} Lx{0} Ly{0} .2 \n"
            "Cx{0} x{1} 0 .9p \n Cy{0} y{1} 0 .5p \n Cm{0} x{1} y{1} .1p \n",
            i, i + 1);
    }
    const Results run = Simulate(Deck(ladder,
                                      "R7 x100 0 50 \n R8 y100 0 50 \n V1 s 0 PULSE(0 1 0 2n 2n 1 "
                                      "2) \n R1 s a 50 \n R2 q 0 50 \n",
                                      "P1 a q 0 b f 0 m \n R3 b 0 50 \n R4 f 0 50 \n",
                                      ".model m CPL(l=250n 63.246n 400n c=100p -10p 60p r=5 0 20 "
                                      "length=1) \n .tran 0 30n 0 20p"));
    for (const double time : {4e-9, 9e-9, 14e-9, 30e-9}) {
        EXPECT_NEAR(run.At("V(b)", time), run.At("V(x100)", time), 3e-3) << time;
        EXPECT_NEAR(run.At("V(q)", time), run.At("V(y0)", time), 3e-3) << time;
        EXPECT_NEAR(run.At("V(f)", time), run.At("V(y100)", time), 3e-3) << time;
    }
}

TEST_P(Lines, ImpossibleOnesAreRefused) {
    const std::pair<const char*, const char*> kCases[] = {
        {"T1 a 0 b 0 td=1n \n .op", "T1: transmission line Z0 must be given"},
        {"T1 a 0 b 0 z0=0 \n .op", "must not be zero"},
        {"T1 a 0 b 0 z0=1 td=1n ic=1 0 1 0 7 \n .op", "Wrong number of values for \"ic\""},
        {"U1 a b 0 m l=1 \n .model m URC(k=1) \n .op", "other than 1"},
        {"U1 a b 0 m l=1 n=1e9 \n .model m URC \n .op", "lumps"},
        {"O1 a 0 b 0 m \n .model m LTRA(r=1 l=1n len=1) \n .op", "RL line not supported yet"},
        {"Y1 a b m \n .model m TXL(l=1n c=1p) \n .op", "TXL: transmission line of zero length"},
        {"Y1 a b m \n .model m TXL(l=1n c=1p len=1) \n .ac list 1", "no model for .ac"},
        {"P1 a 0 b 0 m \n .model m CPL(r=1 l=1n c=1p length=1) \n .noise V(b) V1 list 1",
         "no model for .ac and .noise"},
        {"U1 a b 0 m l=1 n=0 \n .model m URC \n .op", "0 lumps"},
        {"O1 a 0 b 0 m \n .model m LTRA(r=1 c=1p) \n .op", "lossy line length must be given"},
        {"P1 a c 0 b d 0 m \n .model m CPL(r=0 0 0 l=1n c=1p length=1) \n .op", "3 values of L"},
        {"P1 a c 0 b d 0 m \n .model m CPL(r=0 0 0 l=1n 0 1n c=1p 2p 1p length=1) \n .op",
         "not positive definite"},
    };
    for (const auto& [cards, message] : kCases)
        EXPECT_THAT(FailureOf(Deck(kStep, cards)), HasSubstr(message));

    std::string tooMany = "P1";
    for (const char end : {'a', 'b'}) {
        for (int k = 0; k < 17; ++k) tooMany += fmt::format(" {}{}", end, k);
        tooMany += " 0";
    }
    EXPECT_THAT(FailureOf(Deck(kStep, tooMany, " m \n .model m CPL(r=1 l=1n c=1p) \n .op")),
                HasSubstr("at most 32 nodes"));
}

TEST(LineFit, SlowSignalsMeetTheLinesOwnResistance) {
    // Where a fitted line settles: ends with opposite currents see 2 (1 - P) / ((1 + P) Y), which
    // tends to r len without leakage.
    struct Case {
        normal::LineConstants line;
        double tolerance;  ///< the poles run out on the lossiest
    };
    const Case kCases[] = {
        {{.r = 10, .l = 250e-9, .c = 100e-12, .length = 10}, 1e-3},
        {{.r = 2, .l = 250e-9, .c = 100e-12, .length = 1}, 1e-3},
        {{.r = 100, .l = 250e-9, .c = 100e-12, .length = 10}, 1e-2},
    };
    const auto valueAt = [](const normal::PoleFit& fit, double s) {
        std::complex<double> sum = fit.constant;
        for (const normal::PoleFit::Term& term : fit.terms) sum += term.residue / (s - term.pole);
        return sum.real();
    };
    for (const auto& [line, tolerance] : kCases) {
        SCOPED_TRACE(line.r);
        const normal::LineFit fit = normal::FitLine(line);
        const double s = 1e-9 * line.r / line.l;
        const double y = valueAt(fit.admittance, s);
        const double p = valueAt(fit.propagation, s) * std::exp(-s * fit.delay);
        EXPECT_THAT(2 * (1 - p) / ((1 + p) * y), Within(line.r * line.length, tolerance));
    }
}

normal::CoupledLineFit FitPair(std::vector<double> r, std::vector<double> l,
                               std::vector<double> c) {
    using normal::SquareMatrix;
    return normal::FitCoupledLine({SquareMatrix::Symmetric(2, r), SquareMatrix::Symmetric(2, l),
                                   SquareMatrix(2), SquareMatrix::Symmetric(2, c), 1});
}

TEST(CoupledLineFit, ModesTravelWithTheEvenAndOddDelaysAndImpedances) {
    // Even: 300n and 90p, 57.735 ohms and 5.196 ns; odd: 200n and 110p, 42.640 ohms, 4.690 ns.
    const normal::CoupledLineFit fit =
        FitPair({1e-4, 1e-4, 1e-4}, {250e-9, 50e-9, 250e-9}, {100e-12, -10e-12, 100e-12});
    ASSERT_EQ(fit.modes.size(), 2u);
    EXPECT_TRUE(fit.reproducesLine);
    const auto [fast, slow] = std::minmax(fit.modes[0].delay, fit.modes[1].delay);
    EXPECT_THAT(fast, Within(std::sqrt(200e-9 * 110e-12), 1e-9));
    EXPECT_THAT(slow, Within(std::sqrt(300e-9 * 90e-12), 1e-9));
    const double even = 1 / std::sqrt(300e-9 / 90e-12), odd = 1 / std::sqrt(200e-9 / 110e-12);
    EXPECT_THAT(fit.admittance(0, 0)->constant, Within((even + odd) / 2, 1e-6));
    EXPECT_THAT(fit.admittance(0, 1)->constant, Within((even - odd) / 2, 1e-6));

    // Equal speeds: one delay, whichever directions the modes take.
    const normal::CoupledLineFit equal =
        FitPair({1e-4, 1e-4, 1e-4}, {250e-9, 50e-9, 250e-9}, {100e-12, -20e-12, 100e-12});
    EXPECT_THAT(equal.modes[0].delay, Within(equal.modes[1].delay, 1e-9));
    EXPECT_TRUE(equal.reproducesLine);

    // Three poles an element cannot keep the resistance of a lossy line that does not leak.
    EXPECT_FALSE(
        FitPair({10, 1, 10}, {250e-9, 50e-9, 250e-9}, {100e-12, -10e-12, 100e-12}).reproducesLine);
}

TEST(LineKernels, ScaledBesselFunctionsMatchTheLibraryAndNeverOverflow) {
    for (const double x : {1e-3, 1.0, 24.9, 25.1, 600.0}) {
        const auto [i0, i1OverX] = normal::ScaledBessel::At(x);
        EXPECT_THAT(i0, Within(std::exp(-x) * std::cyl_bessel_i(0, x), 1e-11));
        EXPECT_THAT(i1OverX, Within(std::exp(-x) * std::cyl_bessel_i(1, x) / x, 1e-11));
    }
    EXPECT_THAT(normal::ScaledBessel::At(1e6).i0,
                Within(1 / std::sqrt(2e6 * std::numbers::pi), 1e-6));
}

TEST(LineKernels, WeightsStayFiniteLongAfterTheBesselFunctionsWouldOverflow) {
    // r = 10, l = 250n: r t / 2l passes 709 at 35 us.
    const normal::RlcKernels line{.delay = 50e-9, .decayRate = 2e7};
    const std::vector<double> times = {0, 1e-6, 2e-5, 4e-5, 9.9e-5};
    normal::ConvolutionWeights weights;
    line.Weigh(times, 1e-4, weights);
    ASSERT_EQ(weights.current.size(), times.size());
    for (const auto* kernel : {&weights.self, &weights.current, &weights.voltage}) {
        for (const double weight : *kernel) EXPECT_TRUE(std::isfinite(weight));
    }
    EXPECT_GT(std::abs(weights.current[3]), 0);
}

}  // namespace
}  // namespace vorna

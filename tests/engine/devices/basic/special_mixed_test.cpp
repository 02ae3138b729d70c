// The mixed-signal kinds of the special-function device against figures worked out by hand: the
// programmable resistor, the phase detector, the DACs and the sample-and-hold.
#include <cmath>

#include "tests/engine/devices/basic/special_function_support.h"

namespace vorna {
namespace {

using testing::HasSubstr;

ENGINE_TEST_SUITE(SpecialMixed);

TEST_P(SpecialMixed, AProgrammableResistorTakesItsResistanceFromItsCode) {
    const struct {
        const char* inputs;  // pins 1 to 5, least significant first
        const char* table;
        double ohms;
    } cases[] = {
        {"0 0 0 0 0", "", 6666.67},
        {"hi hi hi hi hi", "", 80000},
        {"hi 0 0 0 hi", "", 17777.78},
        {"0 hi hi hi hi", "", 64000},
        {"hi 0 0 hi 0", "table=1k,2k,3k,4k", 4000},
        {"0 hi 0 0 0", "table=1k,2k,3k,4k", 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inputs) + " " + c.table);
        const Results run = Simulate(
            fmt::format("Vh hi 0 1 \n A1 {} 0 r 0 dac5 {} \n I1 0 r 1m \n .op", c.inputs, c.table));
        EXPECT_THAT(run.Value("V(r)"), Within(c.ohms * 1e-3, 1e-6));
    }
}

TEST_P(SpecialMixed, APhaseDetectorPumpsForTheLeadOfItsReference) {
    // 100 uA for the lead of every microsecond: pumping up when the reference leads, down when
    // the feedback does.
    const struct {
        const char *reference, *feedback;
        double mean;
    } cases[] = {{"0", "100n", 10e-6}, {"200n", "0", -20e-6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mean);
        const Results run = Simulate(fmt::format(R"(
            V1 ref 0 PULSE(0 1 {} 1n 1n 499n 1u)
            V2 fb 0 PULSE(0 1 {} 1n 1n 499n 1u)
            A1 ref fb 0 0 0 0 out 0 phasedet tripdt=1n
            R1 out 0 1k
            .tran 0 10u 0 10n
            .meas tran pumped AVG I(R1) FROM 2u TO 10u
        )",
                                                 c.reference, c.feedback));
        EXPECT_THAT(run.log, HasSubstr(fmt::format("pumped: AVG(I(R1))={:g} ", c.mean)));
    }
}

TEST_P(SpecialMixed, ASerialDacTakesTheByteSentToIt) {
    // 0xA5 and 0x3C, most significant bit first, clocked in on rising edges while the chip select
    // is low: the ninth bit begins the next byte.
    std::string data = "0 0";
    int last = 0;
    for (int i = 0; const int bit : {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0}) {
        const double t = 5.7 + i++;
        data += fmt::format(" {}u {} {}u {}", t, last, t + 0.01, bit);
        last = bit;
    }
    const Results run = Simulate(fmt::format(R"(
        Vcs cs 0 PWL(0 1 5.5u 1 5.51u 0 23u 0 23.01u 1)
        Vck ck 0 PULSE(0 1 6u 10n 10n 490n 1u 16)
        Vd d 0 PWL({})
        A1 cs ck d 0 io 0 0 0 spidac
        R1 io 0 1k
        .tran 0 25u 0 10n
    )",
                                             data));
    EXPECT_THAT(run.At("V(io)", 4e-6), Within(128 * 50e-3 / 255, 1e-4)) << "the start-up code";
    // The eighth rise is at 13 us and the sixteenth at 21 us.
    EXPECT_THAT(run.At("V(io)", 12.8e-6), Within(128 * 50e-3 / 255, 1e-4));
    EXPECT_THAT(run.At("V(io)", 13.8e-6), Within(0xA5 * 50e-3 / 255, 1e-4));
    EXPECT_THAT(run.At("V(io)", 20.8e-6), Within(0xA5 * 50e-3 / 255, 1e-4));
    EXPECT_THAT(run.At("V(io)", 24e-6), Within(0x3C * 50e-3 / 255, 1e-4));
}

TEST_P(SpecialMixed, ASerialDacThatIsNeverSelectedCountsClockEdges) {
    // Counting by 4 from 128; a data input that has been low counts down and stops at 0.
    const struct {
        int data, rises, code;
    } cases[] = {{1, 10, 168}, {1, 33, 4}, {0, 10, 88}, {0, 40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} rises with data {}", c.rises, c.data));
        const Results run = Simulate(fmt::format(R"(
            Vcs cs 0 1
            Vd d 0 {}
            Vck ck 0 PULSE(0 1 6u 10n 10n 240n 500n {})
            A1 cs ck d 0 io 0 0 0 spidac
            R1 io 0 1k
            .tran 0 30u 0 10n
        )",
                                                 c.data, c.rises));
        EXPECT_NEAR(run.At("V(io)", 29e-6), c.code * 50e-3 / 255, 1e-7);
    }
}

TEST_P(SpecialMixed, ABusDacTakesTheDataOfAFrameToItsAddress) {
    // A start condition, then address 0x58, write, acknowledge, command, acknowledge, data 0x7C
    // and acknowledge, each bit clocked on a rising edge. Bit 7 of the command turns it off.
    const auto send = [&](int command) {
        std::vector<int> frame;
        const auto append = [&](int value, int bits) {
            for (int i = bits - 1; i >= 0; --i) frame.push_back((value >> i) & 1);
        };
        append(0x58, 7);
        append(0, 2);
        append(command, 8);
        append(0, 1);
        append(0x7C, 8);
        append(0, 1);
        std::string clock = "0 1 6.5u 1 6.51u 0", data = "0 1 6u 1 6.01u 0";
        int last = 0;
        for (int k = 0; k < std::ssize(frame); ++k) {
            data += fmt::format(" {}u {} {}u {}", 6.7 + k, last, 6.71 + k, frame[k]);
            last = frame[k];
            clock += fmt::format(" {}u 0 {}u 1 {}u 1 {}u 0", 7 + k, 7.01 + k, 7.5 + k, 7.51 + k);
        }
        return Simulate(fmt::format(R"(
            Vck ck 0 PWL({})
            Vd d 0 PWL({})
            A1 d ck 0 0 io 0 on 0 smbusdac
            R1 io 0 1k
            R2 on 0 1meg
            .tran 0 40u 0 10n
        )",
                                    clock, data));
    };
    const Results on = send(0);
    EXPECT_NEAR(on.At("V(io)", 30e-6), 0, 1e-9) << "the start-up data byte is 0";
    EXPECT_THAT(on.At("V(io)", 39e-6), Within(0x7C * 100e-3 / 252, 1e-4));
    EXPECT_GT(on.At("V(on)", 39e-6), 0.99);
    const Results off = send(0x80);
    EXPECT_GT(off.At("V(on)", 30e-6), 0.99);
    EXPECT_NEAR(off.At("V(io)", 39e-6), 0, 1e-9);
    EXPECT_LT(off.At("V(on)", 39e-6), 0.01);
}

TEST_P(SpecialMixed, AHeldSampleDroopsWithItsTimeConstant) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 5
        V2 track 0 PWL(0 1 0.1m 1 0.1001m 0)
        A1 in 0 0 track 0 0 out 0 samplehold tau=1m
        R1 out 0 1meg
        .tran 0 1.2m 0 1u
    )");
    const double load = 1e6 / (1e6 + 1000);
    EXPECT_NEAR(run.At("V(out)", 0.05e-3), 5 * load, 1e-3) << "tracking";
    // Held from 0.10005 ms on.
    EXPECT_THAT(run.At("V(out)", 1.10005e-3), Within(5 * std::exp(-1.0) * load, 2e-3));
}

TEST_P(SpecialMixed, ASampleAndHoldTakesItsInputAtRisingClockEdges) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 PWL(0 0 10u 10)
        V2 clk 0 PULSE(0 1 2u 10n 10n 1u 4u)
        A1 in 0 clk 0 0 0 out 0 samplehold
        R1 out 0 1meg
        .tran 0 10u 0 10n
    )");
    // Rising edges cross 0.5 V at 2.005 us and 6.005 us, when the input is at 1 V per us.
    EXPECT_NEAR(run.At("V(out)", 5e-6), 2.005 * 1e6 / (1e6 + 1000), 0.01);
    EXPECT_NEAR(run.At("V(out)", 9e-6), 6.005 * 1e6 / (1e6 + 1000), 0.01);
}

}  // namespace
}  // namespace vorna

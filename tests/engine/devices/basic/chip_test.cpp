// The built-in controller chip, driven from its pins.
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;

ENGINE_TEST_SUITE(Chip);

/// The chip's element letter, and the chip with run, feedback and the sensed supplies on pins;
/// the region sense and the current sense + may be given nodes.
std::string ChipCards(std::string_view model = "QJX5521", double feedback = 0.9,
                      std::string_view regionSense = "0", std::string_view currentSense = "0") {
    return fmt::format(R"(
        Vfb fb 0 {}
        Vbias bias 0 5
        Vsup sup 0 5
        {}1 run clk 0 0 fb {} 0 {} bias sup 0 d1 d2 d3 d4 0 {}
        R1 d1 0 1k
        R2 d2 0 1k
        R3 d3 0 1k
        R4 d4 0 1k
    )",
                       feedback, '\xC5', regionSense, currentSense, model);
}

TEST_P(Chip, OvervoltageCommandsSwitchesTwoAndFourAfterTheDeadTime) {
    const Results run = Simulate(ChipCards() + R"(
        Vclk clk 0 0
        Vrun run 0 PULSE(0 1 1u 1n)
        .tran 0 2u 0 10n
    )");
    // Held off while run is low: every drive sinks 1 mA through its 1k.
    for (const char* drive : {"V(d1)", "V(d2)", "V(d3)", "V(d4)"}) {
        EXPECT_NEAR(run.At(drive, 0.9e-6), -1, 1e-9) << drive;
    }
    // Run crosses 0.5 V at 1.0005 us; 80 ns of dead time follow.
    for (const char* drive : {"V(d2)", "V(d4)"}) {
        EXPECT_NEAR(run.At(drive, 1.0005e-6 + 76e-9), -1, 1e-9) << drive;
        EXPECT_NEAR(run.At(drive, 1.0005e-6 + 84e-9), 1, 1e-9) << drive;
    }
    for (const char* drive : {"V(d1)", "V(d3)"}) {
        EXPECT_NEAR(run.Max(drive, 1e-6), -1, 1e-9) << drive;
    }
}

TEST_P(Chip, InOvervoltageAHighCurrentAlternatesThePairsOfSwitches) {
    // 0.2 V of sense is 2.16 after its gain of 10.8, above 1.3: the pair of switches 2 and 4
    // gives way to 1 and 3 after 260 ns, and back 260 ns later.
    const Results run = Simulate(ChipCards("QJX5521", 0.9, "0", "cs") + R"(
        Vcs cs 0 0.2
        Vclk clk 0 0
        Vrun run 0 PULSE(0 1 1u 1n)
        .tran 0 2u 0 10n
    )");
    const double entry = 1.0005e-6, swap = entry + 260e-9, back = swap + 260e-9;
    const struct {
        double time;
        double d1, d2;
    } cases[] = {
        {entry + 170e-9, -1, 1}, {swap + 4e-9, -1, -1}, {swap + 76e-9, -1, -1},
        {swap + 84e-9, 1, -1},   {back + 4e-9, -1, -1}, {back + 84e-9, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(run.At("V(d1)", c.time), c.d1, 1e-9);
        EXPECT_NEAR(run.At("V(d3)", c.time), c.d1, 1e-9);
        EXPECT_NEAR(run.At("V(d2)", c.time), c.d2, 1e-9);
        EXPECT_NEAR(run.At("V(d4)", c.time), c.d2, 1e-9);
    }
}

TEST_P(Chip, AChangeOfRegionStartsTheLogicAfresh) {
    // From region 0 to region 1 at 2 us: the overvoltage pattern is commanded anew, and switch 2
    // waits for its blanking time besides the dead time.
    const Results run = Simulate(ChipCards("QJX5521", 0.9, "rs") + R"(
        Vrs rs 0 PWL(0 0 2u 0 2.001u 1)
        Vclk clk 0 0
        Vrun run 0 1
        .tran 0 3u 0 10n
    )");
    const double change = 2.0008e-6;
    EXPECT_NEAR(run.At("V(d2)", change - 10e-9), 1, 1e-9);
    EXPECT_NEAR(run.At("V(d4)", change + 4e-9), -1, 1e-9);
    EXPECT_NEAR(run.At("V(d4)", change + 84e-9), 1, 1e-9);
    EXPECT_NEAR(run.At("V(d2)", change + 250e-9), -1, 1e-9);
    EXPECT_NEAR(run.At("V(d2)", change + 270e-9), 1, 1e-9);
}

TEST_P(Chip, AClockCycleCommandsTwoAndFourThenOneAndFour) {
    const Results run = Simulate(ChipCards("QJX5521", 0.5) + R"(
        Vrun run 0 1
        Vclk clk 0 PULSE(0 1 1u 1n 1n 500n 1u)
        .tran 0 1.8u 0 10n
    )");
    // The clock rises through 0.5 V at 1.0005 us and falls at 1.5015 us.
    const double rise = 1.0005e-6, fall = 1.5015e-6;
    EXPECT_NEAR(run.At("V(d2)", rise + 76e-9), -1, 1e-9);
    EXPECT_NEAR(run.At("V(d2)", rise + 84e-9), 1, 1e-9);
    EXPECT_NEAR(run.At("V(d4)", rise + 84e-9), 1, 1e-9);
    EXPECT_NEAR(run.At("V(d1)", fall - 10e-9), -1, 1e-9);
    EXPECT_NEAR(run.At("V(d2)", fall + 4e-9), -1, 1e-9) << "a command that ends acts at once";
    EXPECT_NEAR(run.At("V(d1)", fall + 76e-9), -1, 1e-9);
    EXPECT_NEAR(run.At("V(d1)", fall + 84e-9), 1, 1e-9);
    EXPECT_NEAR(run.At("V(d4)", fall + 84e-9), 1, 1e-9);
    EXPECT_NEAR(run.Max("V(d3)"), -1, 1e-9);
}

/// A clocked chip out of overvoltage, with a limit input and a region sense.
std::string ClockedChip(double limit, double regionSense) {
    return fmt::format(R"(
        Vfb fb 0 0.5
        Vbias bias 0 5
        Vsup sup 0 5
        Vlim lim 0 {}
        Vrs rs 0 {}
        Vrun run 0 1
        Vclk clk 0 PULSE(0 1 1u 1n 1n 500n 1u)
        {}1 run clk 0 lim fb rs 0 0 bias sup 0 d1 d2 d3 d4 0 QJX5521
        R1 d1 0 1k
        R2 d2 0 1k
        R3 d3 0 1k
        R4 d4 0 1k
        .tran 0 12u 0 10n
    )",
                       limit, regionSense, '\xC5');
}

struct Drives {
    double time;
    std::array<int, 4> drives;
};

void ExpectDrives(const Results& run, std::span<const Drives> cases) {
    for (const Drives& c : cases) {
        SCOPED_TRACE(c.time);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(run.At(fmt::format("V(d{})", k + 1), c.time), c.drives[k], 1e-9) << k + 1;
        }
    }
}

// The clock crosses 0.5 V upwards 0.5 ns past each microsecond and down 1.5 ns past its half.
constexpr double kRise = 1.0005e-6, kFall = 1.5015e-6;

TEST_P(Chip, ACrossedThresholdFlipsThePhaseAndEveryTenthCycleIsSkipped) {
    // A limit input of 1 V puts the threshold (sense + limit - 0.7) above 0 from the start: 260 ns
    // into the first cycle switch 1 takes over from switch 2, and the cycles after it start with
    // switches 1 and 3 and end with 1 and 4. At the tenth clock fall switch 2 replaces switch 1.
    const Drives cases[] = {
        {kRise + 170e-9, {-1, 1, -1, 1}},         {kRise + 300e-9, {-1, -1, -1, 1}},
        {kRise + 400e-9, {1, -1, -1, 1}},         {kRise + 1e-6 + 40e-9, {1, -1, -1, -1}},
        {kRise + 1e-6 + 120e-9, {1, -1, 1, -1}},  {kFall + 1e-6 + 120e-9, {1, -1, -1, 1}},
        {kFall + 8e-6 + 120e-9, {1, -1, -1, 1}},  {kFall + 9e-6 + 120e-9, {-1, 1, -1, 1}},
        {kRise + 10e-6 + 120e-9, {1, -1, 1, -1}},
    };
    ExpectDrives(Simulate(ClockedChip(1, 0)), cases);
}

TEST_P(Chip, InTheMiddleRegionSwitchTwoWaitsForItsBlankingTime) {
    // Region 1: switch 2 would follow 260 ns after its command, but with no negative current the
    // command ends at 180 ns. Switch 1 is commanded at 440 ns and the clock falls before its dead
    // time has passed; from the second cycle on the phase is flipped as in region 0.
    const Drives cases[] = {
        {kRise + 170e-9, {-1, -1, -1, 1}},       {kRise + 300e-9, {-1, -1, -1, 1}},
        {kFall + 40e-9, {-1, -1, -1, 1}},        {kRise + 1e-6 + 120e-9, {1, -1, 1, -1}},
        {kFall + 1e-6 + 120e-9, {1, -1, -1, 1}},
    };
    ExpectDrives(Simulate(ClockedChip(1.2, 1)), cases);
}

TEST_P(Chip, AnUnknownChipIsNamed) {
    EXPECT_THAT(FailureOf(ChipCards("QJX9999") + "Vrun run 0 1 \n Vclk clk 0 0 \n .tran 1u"),
                HasSubstr("Unknown chip \"qjx9999\""));
}

}  // namespace
}  // namespace vorna

/*
 * Compares the channel current with a closed form and its slopes with finite differences, then
 * checks the body voltage of a film that is not solved for and the temperature at which noise
 * carriers are counted. Each evaluation follows the same path: an oriented bias is turned into
 * values with partial derivatives, the thermal quantities are worked out for a given rise, and
 * both go into `ChannelOf`. Instances must be added before `SetUp`, and the channel may be
 * evaluated only after it, because it reads the instance's size parameters.
 */
#include "engine/devices/b3soi/channel.h"

#include "tests/engine/devices/b3soi/b3soi_fixture.h"

namespace vorna::normal {
namespace {

using b3soi::B3soiChannel;
using b3soi::OrientedBias;

/// A long channel whose current has a closed form: no body effect, no roll-off, no barrier
/// lowering, constant mobility, no velocity saturation, no series resistance.
constexpr Params kSquareLaw = {
    {"tox", 10e-9}, {"vth0", 0.5}, {"k1", 0},       {"k2", 0},      {"dvt0", 0},
    {"eta0", 0},    {"etab", 0},   {"cdsc", 0},     {"nfactor", 0}, {"u0", 0.04},
    {"ua", 0},      {"ub", 0},     {"uc", 0},       {"ua1", 0},     {"ub1", 0},
    {"uc1", 0},     {"kt1", 0},    {"kt2", 0},      {"at", 0},      {"vsat", 1e9},
    {"a0", 0},      {"rdsw", 0},   {"pclm", 1e-20}, {"pdiblc1", 0}, {"pdiblc2", 0}};

class B3soiChannelTest : public B3soiCircuit {
protected:
    // The bias counts as already oriented, so vds should not be negative. vbd is derived here and
    // follows both vbs and vds. The device stays at the circuit's temperature, without
    // self-heating.
    B3soiChannel At(int index, Real vgs, Real vds, Real vbs = 0) {
        const b3soi::B3soiInstance& fet = Instance(index);
        const OrientedBias bias{.vds = vds, .vgs = vgs, .vbs = vbs, .vbd = vbs - vds};
        const auto t = b3soi::TemperatureOf(*fet.params, circuit.temp, 0, false, fet.values.phi);
        return b3soi::ChannelOf(*fet.params, b3soi::DualsOf(bias), t, fet.soimod, fet.nbc, fet.nseg,
                                fet.values.phi);
    }
};

TEST_F(B3soiChannelTest, CarriesTheCurrentOfALongChannel) {
    const int wide = AddInstance(AddModel(kSquareLaw), {{"l", 10e-6}, {"w", 10e-6}});
    // The second model needs a name of its own beside the default one. The width is the total of
    // both segments, and the channel's current is that of one segment, hence the half expected
    // below.
    const int split =
        AddInstance(AddModel(kSquareLaw, "n2"), {{"l", 10e-6}, {"w", 10e-6}, {"nseg", 2}});
    SetUp();
    // beta = u0 Cox W / L with Cox = 3.4531e-3; Vgsteff = 1 V; the drain's voltage is smoothed
    // towards Vdsat = Vgsteff + 2 vt by delta = 0.01.
    const Real beta = 0.04 * 3.453133e-3;
    // The thermal voltage at 300.15 K, about 25.9 mV, which makes the drive 1.0517 V.
    const Real vt = 8.617087e-5 * 300.15;
    const Real drive = 1 + 2 * vt;
    const auto current = [&](Real vds) {
        // The 0.01 is delta and the 0.04 below is 4 delta. At vds = 2 the gap is -0.958 and vdseff
        // 1.0409 V, just under the drive, which gives 72.63 uA. At vds = 0.05 vdseff is 0.0495 V,
        // nearly vds itself, which gives 6.677 uA.
        const Real gap = drive - vds - 0.01;
        const Real vdseff = drive - (gap + std::sqrt(gap * gap + 0.04 * drive)) / 2;
        return beta * (1 - vdseff / (2 * drive)) * vdseff;
    };
    EXPECT_THAT(At(wide, 1.5, 0.05).ids.value, Within(current(0.05), 1e-5));
    // The plain number does not depend on the lambda, so a slip in the formula above would show
    // here.
    EXPECT_THAT(At(wide, 1.5, 0.05).ids.value, Within(6.677e-6, 2e-3));
    EXPECT_THAT(At(wide, 1.5, 2).ids.value, Within(current(2), 1e-5));
    EXPECT_THAT(At(wide, 1.5, 2).ids.value, Within(72.63e-6, 2e-3));
    EXPECT_THAT(At(split, 1.5, 2).ids.value, Within(current(2) / 2, 1e-5));
    EXPECT_THAT(At(wide, 1.5, 2, 0.3).ids.value, Within(current(2), 1e-5)) << "k1 and k2 are 0";
}

TEST_F(B3soiChannelTest, SlopesAreThoseOfTheCurrentBetweenTwoBiases) {
    const int index = AddInstance(AddModel({{"alpha0", 1e-7}}), {{"l", 1e-6}, {"w", 10e-6}});
    SetUp();
    const Real step = 1e-6;
    // The biases cover a small and a large drain voltage, a body above and below the source, and a
    // weak and a strong gate, since the current takes a different course in each.
    for (const auto& [vgs, vds, vbs] :
         {std::tuple{1.2, 0.05, 0.0}, {1.2, 2.0, 0.3}, {0.6, 1.0, -0.5}, {2.0, 0.5, 0.1}}) {
        const B3soiChannel c = At(index, vgs, vds, vbs);
        // Each difference moves one voltage by a millionth of a volt to both sides and holds the
        // other two, while `At` lets vbd follow.
        const Real byVgs = (At(index, vgs + step, vds, vbs).ids.value -
                            At(index, vgs - step, vds, vbs).ids.value) /
                           (2 * step);
        const Real byVds = (At(index, vgs, vds + step, vbs).ids.value -
                            At(index, vgs, vds - step, vbs).ids.value) /
                           (2 * step);
        const Real byVbs = (At(index, vgs, vds, vbs + step).ids.value -
                            At(index, vgs, vds, vbs - step).ids.value) /
                           (2 * step);
        EXPECT_THAT(c.ids.partials[b3soi::kByVgs], Within(byVgs, 1e-5)) << vgs << " " << vds;
        EXPECT_THAT(c.ids.partials[b3soi::kByVds], Within(byVds, 1e-5)) << vgs << " " << vds;
        EXPECT_THAT(c.ids.partials[b3soi::kByVbs], Within(byVbs, 1e-4)) << vgs << " " << vds;
        // Slopes that agree on a channel without current would prove little, so the current must
        // flow at every bias.
        EXPECT_GT(c.ids.value, 0);
    }
}

TEST_F(B3soiChannelTest, AFilmThatIsNotSolvedForStandsAtTheBackOfItsBody) {
    // A substrate at -10 V pulls the back of the film well below its front; the front lies lower
    // by about Csi / (2 Qsi) = 0.19 V times the square of the smoothed difference, near 0.9 V.
    const int index = AddInstance(AddModel({{"soimod", 2}}), {{"l", 10e-6}, {"w", 10e-6}});
    SetUp();
    const b3soi::B3soiInstance& fet = Instance(index);
    // `At` leaves the substrate at its default, so this bias is put together by hand.
    const OrientedBias bias{.vds = 0.1, .vgs = 1, .vbs = 0, .vbd = -0.1, .ves = -10};
    const auto t = b3soi::TemperatureOf(*fet.params, circuit.temp, 0, false, fet.values.phi);
    const B3soiChannel c = b3soi::ChannelOf(*fet.params, b3soi::DualsOf(bias), t, fet.soimod,
                                            fet.nbc, fet.nseg, fet.values.phi);
    // The estimate is 0.19 times 0.9 squared, about 0.15 V, and the bound of 0.1 V leaves room for
    // its roughness.
    EXPECT_GT(c.vbs.value - c.vbh.value, 0.1);
    EXPECT_EQ(c.vbs.partials[b3soi::kByVbs], 0) << "the body node takes no part";
}

TEST_F(B3soiChannelTest, CountsTheNoiseCarriersAtTheCircuitsTemperature) {
    const int index =
        AddInstance(AddModel({{"shmod", 1}, {"rth0", 1}}), {{"l", 1e-6}, {"w", 10e-6}});
    SetUp();
    const b3soi::B3soiInstance& fet = Instance(index);
    const OrientedBias bias{.vds = 1, .vgs = 1, .vbs = 0, .vbd = -1};
    const auto at = [&](Real rise) {
        // Self-heating is on for both rises, so that they differ in nothing but the temperature.
        const auto t = b3soi::TemperatureOf(*fet.params, circuit.temp, rise, true, fet.values.phi);
        return b3soi::ChannelOf(*fet.params, b3soi::DualsOf(bias), t, fet.soimod, fet.nbc, fet.nseg,
                                fet.values.phi);
    };
    // A thermal voltage taken at the device's own temperature would be larger by 350.15 / 300.15,
    // about 17 %, far beyond this tolerance.
    EXPECT_THAT(at(50).nstar, Within(at(0).nstar, 1e-12));
}

}  // namespace
}  // namespace vorna::normal

/*
 * Checks how the device's voltages are taken for an iteration, limited and stored, how its thermal
 * quantities and their slopes follow the temperature, and how a reversed device is turned around.
 * The fixture builds one device. A test then writes node voltages or stored states, picks the
 * phase through `circuit.init` and lets `Move` return the resulting bias. That phase decides where
 * the voltages come from: a fixed start, the nodes, or an extrapolation of earlier time points.
 * `Prepare` has to run before the other helpers, which look up the device and its nodes.
 */
#include "engine/devices/b3soi/bias.h"

#include "tests/engine/devices/b3soi/b3soi_fixture.h"

namespace vorna::normal {
namespace {

using b3soi::B3soiBias;
using b3soi::B3soiInstance;
using b3soi::ClampStep;
using b3soi::DeviceTemperature;
using b3soi::MoveB3soiBias;
using b3soi::TemperatureOf;

// The limit is 3 either way. A step that just reaches it passes unflagged, while 3.5 from 0
// becomes 3 and raises the flag. When either the proposed or the old value is not a number the
// result is 0, so that one bad iterate does not poison the next.
TEST(B3soiStep, IsClampedToItsLargestAndNeverANumberThatIsNot) {
    const struct {
        double proposed, old, result;
        bool limited;
    } cases[] = {{3.5, 0, 3, true}, {-3.5, 0, -3, true}, {3, 0, 3, false},
                 {1, 2, 1, false},  {NAN, 1, 0, true},   {1, NAN, 0, true}};
    for (const auto& [proposed, old, result, limited] : cases) {
        // The flag starts low for each case, so that a limited case cannot pass its result on to
        // the next.
        bool flag = false;
        EXPECT_EQ(ClampStep(proposed, old, 3, flag), result) << proposed << " " << old;
        EXPECT_EQ(flag, limited) << proposed << " " << old;
    }
}

/// One device with self-heating and every node of its own, ready for a load.
class B3soiBiasTest : public B3soiCircuit {
protected:
    // The instance has to be in the circuit before the set-up and the allocation, because the
    // tests index the state and solution vectors through its slot and its nodes.
    void Prepare(Params model, Params instance = {}) {
        fet = AddInstance(AddModel(model), {"d", "g", "s", "e", "p", "b", "t"}, instance);
        SetUp();
        circuit.Allocate();
    }
    B3soiInstance& Fet() { return Instance(fet); }
    // Returns a reference into the previous solution, so a test can assign to it. The name must be
    // one of the seven given in `Prepare`, since the result of the lookup is dereferenced
    // directly.
    Real& Node(const char* name) { return circuit.rhsOld[*circuit.nodes.Find(name)]; }
    B3soiBias Move(bool& limited) { return MoveB3soiBias(circuit, Fet(), limited); }

    int fet = 0;
};

TEST_F(B3soiBiasTest, StartsAnOperatingPointJustAboveThreshold) {
    for (const Real polarity : {1, -1}) {
        Renew();
        Prepare({{polarity > 0 ? "nmos" : "pmos", 1}});
        circuit.init = Init::Junction;
        bool limited = false;
        const B3soiBias bias = Move(limited);
        // The 0.1 V takes the sign of the polarity, whereas the threshold is added as it is
        // stored.
        EXPECT_DOUBLE_EQ(bias.vgs, polarity * 0.1 + Fet().params->vth0);
        EXPECT_EQ(bias.vds, 0);
        EXPECT_FALSE(limited);
        // The start is stored too, which gives the next iteration an old value to limit its step
        // from.
        EXPECT_EQ(circuit.state0[Fet().stateSlot + b3soi::kVgs], bias.vgs);
    }
}

TEST_F(B3soiBiasTest, KeepsADeviceThatIsOffAtZeroUntilTheIterationIsFree) {
    Prepare({}, {{"off", 1}});
    Node("d") = 1;
    Node("g") = 2;
    bool limited = false;
    for (const Init init : {Init::Junction, Init::Fix}) {
        circuit.init = init;
        EXPECT_EQ(Move(limited).vgs, 0);
    }
    circuit.init = Init::Float;
    // The gate's 2 V lies within the 3 V that one step may cover, so it arrives whole.
    EXPECT_EQ(Move(limited).vgs, 2);
}

TEST_F(B3soiBiasTest, LimitsTheStepsOfNodesBodyAndTemperature) {
    Prepare({{"shmod", 1}, {"rth0", 1}});
    circuit.init = Init::Float;
    // The stored values are still zero, so each voltage is also its step: 3.5 V is cut to 3 V, the
    // body's 0.3 V to 0.2 V and the rise of 7 to 5.
    Node("d") = 3.5;
    Node("b") = 0.3;
    Node("t") = 7;
    bool limited = false;
    const B3soiBias bias = Move(limited);
    EXPECT_TRUE(limited);
    EXPECT_DOUBLE_EQ(bias.vds, 3);
    EXPECT_DOUBLE_EQ(bias.vbs, 0.2);
    EXPECT_DOUBLE_EQ(bias.temperatureRise, 5);

    // The body of a device that runs backwards is limited from its drain.
    Node("d") = 2.5;  // 2.5 V below the stored 3
    // The drain's step of 0.5 V passes, but the source stops at 3 V, which makes vds -0.5 V rather
    // than -1 V.
    Node("s") = 3.5;
    // The first move left the flag true, so it is cleared to show that the second one limits as
    // well.
    limited = false;
    const B3soiBias reversed = Move(limited);
    EXPECT_TRUE(limited) << "source' rose by 3.5 V";
    EXPECT_DOUBLE_EQ(reversed.vds, 2.5 - 3);
}

TEST_F(B3soiBiasTest, ExtrapolatesFromTheLastTwoPoints) {
    Prepare({});
    const int slot = Fet().stateSlot;
    circuit.state2[slot + b3soi::kVgs] = 1;
    circuit.state1[slot + b3soi::kVgs] = 1.5;
    circuit.state1[slot + b3soi::kVds] = 0.1;
    // The new step of 2 ns is twice the last one of 1 ns, so a voltage goes on by twice its last
    // change: vgs = 1.5 + 2 (1.5 - 1) = 2.5, and vds = 0.1 + 2 (0.1 - 0) = 0.3.
    circuit.integrator = Integrator::ForStep(IntegMethod::Trapezoidal, 1, {2e-9, 1e-9, 1e-9});
    circuit.init = Init::Predict;
    bool limited = false;
    const B3soiBias bias = Move(limited);
    EXPECT_DOUBLE_EQ(bias.vgs, 2.5);
    EXPECT_DOUBLE_EQ(bias.nodes.gatePrime, 2.5);
    EXPECT_DOUBLE_EQ(bias.vds, 0.3);
    EXPECT_FALSE(limited);
    EXPECT_EQ(Fet().values.phi, Fet().params->doping.phi) << "without self-heating";
}

TEST_F(B3soiBiasTest, PredictsAHeatedDeviceWithTheSurfacePotentialOfItsLastTemperature) {
    Prepare({{"shmod", 1}, {"rth0", 1}});
    // These stand in for what the last iteration left behind. With them phi is 0.06 ln(1.7e6),
    // about 0.861 V.
    Fet().values.vtm = 0.03;
    Fet().values.ni = 1e11;
    circuit.integrator = Integrator::ForStep(IntegMethod::Trapezoidal, 1, {1e-9, 1e-9, 1e-9});
    circuit.init = Init::Predict;
    bool limited = false;
    Move(limited);
    EXPECT_NEAR(Fet().values.phi, 0.06 * std::log(1.7e17 / 1e11), 1e-12) << "2 vtm ln(nch / ni)";
}

TEST_F(B3soiBiasTest, HeatsTheDeviceWithItsOwnTemperatureAndItsSlopes) {
    Prepare({{"shmod", 1}, {"rth0", 1}, {"isdif", 1e-7}, {"istun", 1e-8}, {"xtun", 2}});
    const b3soi::B3soiSizeParams& p = *Fet().params;
    const Real phi = p.doping.phi;
    const DeviceTemperature cool = TemperatureOf(p, circuit.temp, 0, false, phi);
    const DeviceTemperature hot = TemperatureOf(p, circuit.temp, 0, true, phi);
    // The two forms of the intrinsic density have constants rounded apart by 1e-8.
    const auto sameAtNoRise = [](const b3soi::Thermal& a, const b3soi::Thermal& b) {
        // The tolerance is relative, so a quantity that is zero without heating must be exactly
        // zero here too.
        EXPECT_NEAR(a.value, b.value, 1e-7 * std::abs(b.value));
    };
    for (const auto member :
         {&DeviceTemperature::vtm, &DeviceTemperature::ni, &DeviceTemperature::builtInPotential,
          &DeviceTemperature::vfbBody, &DeviceTemperature::depletionWidth,
          &DeviceTemperature::bipolarDensity, &DeviceTemperature::diffusionDensity,
          &DeviceTemperature::recombinationDensity, &DeviceTemperature::tunnellingDensity,
          &DeviceTemperature::u0, &DeviceTemperature::vsat, &DeviceTemperature::rds0,
          &DeviceTemperature::ua}) {
        sameAtNoRise(hot.*member, cool.*member);
        // Without self-heating the temperature is no unknown, and its slope has to vanish.
        EXPECT_EQ((cool.*member).partials[0], 0);
        // The slopes are those of the values at two temperatures.
        const Real step = 0.01;
        const DeviceTemperature above = TemperatureOf(p, circuit.temp, 10 + step, true, phi);
        const DeviceTemperature below = TemperatureOf(p, circuit.temp, 10 - step, true, phi);
        const DeviceTemperature at = TemperatureOf(p, circuit.temp, 10, true, phi);
        const Real slope = ((above.*member).value - (below.*member).value) / (2 * step);
        // The central difference is taken around a rise of 10, away from the point where both
        // forms meet. The tiny constant keeps the tolerance above zero for a slope that is zero.
        EXPECT_NEAR((at.*member).partials[0], slope, 1e-5 * std::abs(slope) + 1e-30);
    }
}

TEST_F(B3soiBiasTest, TurnsAReversedDeviceAround) {
    // The extra perimeter belongs to the drain side and sets the two diode widths apart, so that
    // the last check can tell whether they were swapped.
    Prepare({}, {{"pdbcp", 1e-6}});
    const B3soiBias bias{.vbs = 0.1, .vgs = 1, .vds = -0.5, .ves = 0.2, .vps = 0.3};
    const b3soi::OrientedBias oriented = b3soi::Oriented(bias, *Fet().params);
    // The old drain becomes the source, so every voltage is counted from 0.5 V lower: vgs = 1 +
    // 0.5 and vbs = 0.1 + 0.5. The old vbs of 0.1 V becomes vbd.
    EXPECT_DOUBLE_EQ(oriented.vds, 0.5);
    EXPECT_DOUBLE_EQ(oriented.vgs, 1.5);
    EXPECT_DOUBLE_EQ(oriented.vbs, 0.6);
    EXPECT_DOUBLE_EQ(oriented.vbd, 0.1);
    EXPECT_DOUBLE_EQ(oriented.ves, 0.7);
    EXPECT_DOUBLE_EQ(oriented.vps, 0.8);
    EXPECT_DOUBLE_EQ(oriented.sourceDiodeWidth, Fet().params->drainDiodeWidth);
}

}  // namespace
}  // namespace vorna::normal

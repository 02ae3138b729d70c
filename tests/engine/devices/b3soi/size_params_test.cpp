/*
 * Checks the values derived from a device's size and temperature, first for which instances may
 * share a set of them, then for the numbers in it, and last for the errors and warnings raised on
 * the way. Instances reach their set through `params`, which SetUp provides and Heat brings to a
 * new temperature, while quantities that belong to one layout stay in the instance's `values`.
 * Expected numbers come from the card by hand calculation, mostly with a length and width of 5 µm
 * by default. Where set-up may fail, Failure takes the place of SetUp and returns the error text,
 * empty on success.
 */
#include "tests/engine/devices/b3soi/b3soi_fixture.h"

namespace vorna::normal {
namespace {

using b3soi::B3soiInstance;
using b3soi::B3soiModel;
using testing::HasSubstr;
using testing::Not;

TEST_F(B3soiCircuit, SharesASetOnlyBetweenEqualLayouts) {
    B3soiModel& model = AddModel({});
    // The second layout differs from the first only in its source and drain areas, which do not
    // enter the shared set. Each of the other six changes something that does, and so needs a set
    // of its own.
    const Params layouts[] = {{},
                              {{"as", 1e-11}, {"ad", 2e-11}},
                              {{"nseg", 2}},
                              {{"rth0", 1}},
                              {{"nbc", 1}},
                              {{"frbody", 0.5}},
                              {{"pdbcp", 1e-6}},
                              {{"psbcp", 1e-6}}};
    for (const Params& layout : layouts) AddInstance(model, layout);
    SetUp();
    // These comparisons are of pointers, so they tell whether the very same set is used, not
    // whether two sets hold equal numbers.
    EXPECT_EQ(Instance(0).params, Instance(1).params);
    EXPECT_NE(Instance(0).values.sourceBoxCapacitance, Instance(1).values.sourceBoxCapacitance);
    EXPECT_NE(Instance(0).values.drainSubstrate.offset, Instance(1).values.drainSubstrate.offset);
    // Compares the six differing layouts with the first and with one another, 6 + 15 pairs, so no
    // two may be merged by mistake.
    for (int i = 2; i < 8; ++i) {
        EXPECT_NE(Instance(0).params, Instance(i).params) << i;
        for (int j = 2; j < i; ++j) EXPECT_NE(Instance(j).params, Instance(i).params) << i << j;
    }
    // The width is divided among the segments: 5e-6 / 2 with nseg 2.
    EXPECT_DOUBLE_EQ(Instance(2).params->drainDiodeWidth, 2.5e-6);
    EXPECT_DOUBLE_EQ(Instance(0).params->drainDiodeWidth, 5e-6);
}

TEST_F(B3soiCircuit, BinsBySizeInTheUnitsOfBinunit) {
    // Leff = 1 µm and Weff = 2 µm; lvth0 0.01 adds 0.01 per µm⁻¹ of 1 / Leff, or per m⁻¹.
    for (const Real unit : {1, 0}) {
        Renew();
        B3soiModel& model =
            AddModel({{"binunit", unit}, {"lvth0", 0.01}, {"vth0", 0.5}, {"u0", 670}});
        // The reference is taken before SetUp, but the set is read through it only afterwards,
        // once `params` points to something.
        const B3soiInstance& fet = Instance(AddInstance(model, {{"l", 1e-6}, {"w", 2e-6}}));
        SetUp();
        // In µm, 1 / Leff is 1 and vth0 becomes 0.51; in metres it is 1e6 and the same coefficient
        // adds 10000. The absurd second value makes a mix-up of units impossible to miss.
        EXPECT_DOUBLE_EQ(fet.params->vth0, 0.5 + (unit == 1 ? 0.01 : 0.01 * 1e6));
        EXPECT_DOUBLE_EQ(fet.params->u0, 0.067) << "given in cm²/Vs";
        EXPECT_DOUBLE_EQ(fet.params->leff, 1e-6);
    }
}

TEST_F(B3soiCircuit, FollowsTheTemperatureAtEveryCall) {
    B3soiModel& model = AddModel({{"u0", 0.04}, {"ute", -1.5}, {"vsat", 1e5}, {"at", 1e4}});
    const B3soiInstance& fet = Instance(AddInstance(model));
    SetUp(27);
    // 27 °C is the card's own temperature, so the mobility must come out unchanged.
    EXPECT_DOUBLE_EQ(fet.params->u0temp, 0.04);
    EXPECT_NEAR(fet.params->doping.phi, 2 * 0.025864 * std::log(1.7e17 / 1.45e10), 1e-3);
    Heat(127);
    const Real ratio = 400.15 / 300.15;
    // The power is applied to the card's 0.04 and not to the result of the earlier call: with a
    // ratio of 1.3332 this gives about 0.0260. Likewise vsattemp falls from 1e5 to about 9.67e4.
    EXPECT_DOUBLE_EQ(fet.params->u0temp, 0.04 * std::pow(ratio, -1.5));
    EXPECT_DOUBLE_EQ(fet.params->vsattemp, 1e5 - 1e4 * (ratio - 1));
    EXPECT_DOUBLE_EQ(fet.params->vtm, 8.617087e-5 * 400.15);
}

TEST_F(B3soiCircuit, ScalesTheSubstrateAndTheJunctionsWithTheTemperature) {
    // By hand at 127 °C from a 27 °C card: Eg = 1.16 - 7.02e-4 T² / (T + 1108), ni = 1.45e10
    // (T / 300.15)^1.5 exp(21.5565981 - Eg / (2 Vtm)), and t = T / tnom - 1.
    B3soiModel& model = AddModel({{"prt", 50}, {"xtun", 3}, {"istun", 1e-5}, {"wth0", 1e-6}});
    // Two segments and a non-zero wth0 make the thermal formulas at the end depend on each of
    // their factors.
    const B3soiInstance& fet = Instance(AddInstance(model, {{"rth0", 2}, {"nseg", 2}}));
    SetUp(127);
    const b3soi::B3soiSizeParams& p = *fet.params;
    // The tolerance is relative because the values run from about 1e-9 to 1e13; no single absolute
    // bound would suit them.
    const auto expectNear = [](Real actual, Real expected, const char* what) {
        EXPECT_NEAR(actual, expected, 1e-9 * std::abs(expected)) << what;
    };
    expectNear(p.ni, 7.495868323080518e12, "ni");
    expectNear(p.doping.phi, 0.6916392988153334, "phi = 2 Vtm ln(nch / ni)");
    expectNear(p.doping.builtInPotential, 0.9115307608414989, "Vtm ln(1e20 nch / ni²)");
    expectNear(p.vfbSubstrate, -0.03591065603149432, "-Vtm ln(nch / nsub)");
    expectNear(p.vsdfb, -0.5756201048100047, "-(Vtm ln(1e20 nsub / ni²) - 0.3)");
    expectNear(p.vsdth, 9.682710841026557, "vsdfb + phis + gammas sqrt(phis)");
    expectNear(p.csdminDerived, 1.0200478207279557e-4, "depletion in series with the box");
    expectNear(p.isbjt, 0.04773455383940871, "isbjt exp(1.115 t / Vtm)");
    expectNear(p.isrec, 0.0021848238793872776, "isrec exp(1.115 t / Vtm / nrecf0)");
    expectNear(p.istun, 2.7169237061648164e-05, "istun exp(xtun t)");
    // With t = 0.3332, (100 + 50 × 0.3332) / 5 = 23.33, the width being 5 µm.
    expectNear(p.rds0, 23.33166749958354, "(rdsw + prt t) / (Weff 1e6)^wr");
    expectNear(p.ua, 3.6859486923205066e-09, "ua + ua1 t");
    // Weff + wth0 is 5e-6 + 1e-6 = 6e-6. Resistance grows and capacitance shrinks with nseg, so
    // their product does not depend on the number of segments.
    expectNear(p.rth, 2 * 2 / 6e-6, "rth0 nseg / (Weff + wth0)");
    expectNear(p.cth, 1e-5 * 6e-6 / 2, "cth0 (Weff + wth0) / nseg");
}

TEST_F(B3soiCircuit, DerivesTheThresholdFromTheDopingOrFromK1AndK2) {
    // k2 without k1 makes the device use the pair k1 and k2, with k1 at its default of 0.53, and
    // ignore gamma1 and vbm for the threshold with a warning.
    B3soiModel& model = AddModel({{"k2", 0.01}, {"gamma1", 0.5}, {"vbm", -2}});
    const B3soiInstance& fet = Instance(AddInstance(model));
    SetUp();
    EXPECT_DOUBLE_EQ(fet.params->k1eff, 0.53);
    EXPECT_DOUBLE_EQ(fet.params->k2, 0.01);
    EXPECT_THAT(Log(), HasSubstr("Warning: k1 should be specified with k2.\n"));
    EXPECT_THAT(Log(), HasSubstr("Warning: gamma1 is ignored because k1 or k2 is given.\n"));
    EXPECT_THAT(Log(), HasSubstr("Warning: vbm is ignored because k1 or k2 is given.\n"));
    // Unless vth0 is given, the threshold at zero bias is vfb + phi + k1 sqrt(phi), with vfb -1.
    const Real phi = fet.params->doping.phi;
    EXPECT_DOUBLE_EQ(fet.params->vfb, -1);
    EXPECT_DOUBLE_EQ(fet.params->vth0, -1 + phi + 0.53 * std::sqrt(phi));
    // Although gamma1 is ignored for the threshold, the doping is still worked out from it:
    // 3.021e22 × (0.5 × 3.453e-3)² is about 9.0e16.
    EXPECT_DOUBLE_EQ(fet.params->nch, 3.021e22 * std::pow(0.5 * model.cox, 2)) << "from gamma1";

    Renew();
    const B3soiInstance& given =
        Instance(AddInstance(AddModel({{"vth0", 0.6}, {"k1", 0.4}, {"k2", 0}})));
    SetUp();
    const Real phi2 = given.params->doping.phi;
    // With vth0 given, the relation is turned round: the threshold is fixed and the flat-band
    // voltage follows from it.
    EXPECT_DOUBLE_EQ(given.params->vfb, 0.6 - phi2 - 0.4 * std::sqrt(phi2));
    EXPECT_DOUBLE_EQ(given.params->vbsc, -30) << "k2 is not negative";
}

TEST_F(B3soiCircuit, EndsTheRunForANonPositiveSize) {
    // One row for each size or parameter that must stop the run, with the whole message. The bound
    // itself is refused: lint counts at both ends, so 5e-6 - 2 × 2.5e-6 leaves exactly 0. The last
    // row yields only a summary, and its cause is in the log.
    const struct {
        Params model;
        Params instance;
        const char* error;
    } cases[] = {
        {{{"lint", 2.5e-6}}, {}, "Mosfet M1, model m: Effective channel length <= 0"},
        {{{"wint", 2.5e-6}}, {}, "Mosfet M1, model m: Effective channel width <= 0"},
        {{{"dlc", 2.5e-6}}, {}, "B3SOI: mosfet M1, model m: Effective channel length for C-V <= 0"},
        {{{"dlcb", 5e-6}},
         {},
         "B3SOI: mosfet M1, model m: Effective channel length for C-V (body) <= 0"},
        {{{"dlbg", -2.5e-6}},
         {},
         "B3SOI: mosfet M1, model m: Effective channel length for C-V (backgate) <= 0"},
        {{}, {{"nseg", 0}}, "M1: model m: nseg must be positive"},
        {{{"tsi", 0}}, {}, "M1: model m: Tsi must be positive"},
        {{{"soimod", 1}, {"nsub", 0}},
         {},
         "M1: model m: Nsub must not be zero for a fully depleted film (soiMod 1 or 2)"},
        {{{"nsub", 0}},
         {},
         "M1: model m: Nsub must not be zero for the back-gate charge (capMod 2 or 3)"},
        {{{"soimod", 2}, {"k1", 0}, {"k2", 0}},
         {},
         "M1: model m: K1 must not be zero for a fully depleted film (soiMod 1 or 2)"},
        {{{"igcmod", 1}, {"nigc", 0}},
         {},
         "M1: model m: nigc must be positive for gate tunnelling"},
        {{{"ngate", -1}},
         {},
         "Fatal error(s) detected during B3SOIV3 parameter checking for M1 in model m"},
    };
    for (const auto& c : cases) {
        Renew();
        AddInstance(AddModel(c.model), c.instance);
        EXPECT_EQ(Failure(), c.error);
    }
    EXPECT_THAT(Log(), HasSubstr("Fatal: Ngate = -1 is not positive.\n"));
}

TEST_F(B3soiCircuit, ChecksTheRangesOnlyWhenAskedTo) {
    for (const int paramchk : {0, 1}) {
        Renew();
        // Renew is followed by emptying the stream, so that each pass searches only its own
        // warnings.
        stream.str("");
        AddInstance(AddModel({{"paramchk", paramchk},
                              {"tox", 1e-10},
                              {"nch", 1e14},
                              {"toxref", -1},
                              {"rbody", -1},
                              {"a2", 1.5}}));
        // Out-of-range values like these are reported but do not end the run, whether the check is
        // on or off.
        EXPECT_EQ(Failure(), "");
        const std::string log = Log();
        if (paramchk == 0) {
            EXPECT_THAT(log, Not(HasSubstr("Tox"))) << log;
            // With the check off the card's value is used as it is; with it on, a2 is cut to 1 and
            // a1 set to 0, so the switch changes the results as well as the log.
            EXPECT_EQ(Instance(0).params->a2, 1.5);
            continue;
        }
        // The unit is a single Latin-1 byte, not UTF-8, and the full stop after it ends the
        // hexadecimal escape; a letter from a to f there would be read as part of it.
        EXPECT_THAT(log, HasSubstr("Warning: Tox = 1e-10 is less than 10\xC5.\n"));
        EXPECT_THAT(log, HasSubstr("Warning: Nch = 1e+14 may be too small.\n"));
        EXPECT_THAT(log, HasSubstr("Warning:  Toxref = -1 is negative.\n"));
        // A negative Rbody is reported by two checks whose texts differ only in the spaces after
        // the colon. Neither text contains the other, so both messages must be there.
        EXPECT_THAT(log, HasSubstr("Warning: Rbody = -1 is negative.\n"));
        EXPECT_THAT(log, HasSubstr("Warning:  Rbody = -1 is negative.\n"));
        EXPECT_EQ(Instance(0).params->a2, 1);
        EXPECT_EQ(Instance(0).params->a1, 0);
    }
    Renew();
    // With the check on, some values are fatal rather than corrected: a deltavox of 0 ends the
    // run.
    AddInstance(AddModel({{"paramchk", 1}, {"deltavox", 0}}));
    EXPECT_EQ(Failure(),
              "Fatal error(s) detected during B3SOIV3 parameter checking for M1 in model m");
}

TEST_F(B3soiCircuit, LengthensPerimetersShorterThanTheChannelForEveryInstance) {
    B3soiModel& model = AddModel({});
    // The first instance gives a perimeter below the width of 5e-6 and the second gives none,
    // which counts as 0. Both are raised to 5e-6, each with a warning under its own name, although
    // the two share one model.
    AddInstance(model, {{"pd", 1e-6}});
    AddInstance(model);
    SetUp();
    const B3soiInstance& first = Instance(0);
    const B3soiInstance& second = Instance(1);
    EXPECT_DOUBLE_EQ(first.pd, 5e-6);
    EXPECT_DOUBLE_EQ(second.pd, 5e-6);
    EXPECT_DOUBLE_EQ(second.ps, 5e-6);
    EXPECT_THAT(Log(), HasSubstr("M1: Warning: Pd = 1e-06 is less than W.\n"));
    EXPECT_THAT(Log(), HasSubstr("M2: Warning: Pd = 0 is less than W.\n"));

    Renew();
    // The warnings from the first half contain "Pd", so they must be removed before its absence
    // can be checked.
    stream.str("");
    // Without the sidewall capacitance cjswg the perimeter is not compared with the width, and no
    // warning appears.
    AddInstance(AddModel({{"cjswg", 0}}));
    SetUp();
    EXPECT_THAT(Log(), Not(HasSubstr("Pd")));
}

}  // namespace
}  // namespace vorna::normal

/*
 * Builds small circuits through the Bsim4Circuit fixture and compares the size parameters,
 * temperature values and per-instance values derived from their cards with formulas written out by
 * hand. A test adds models and instances first, then calls SetUp, with a temperature in °C where
 * it matters, or Failure where the setup may be refused, and reads the results by instance index.
 * Renew starts another circuit within the same test but keeps the log, so cases that need a log of
 * their own empty the stream. Heat moves a circuit already set up to another temperature.
 */
#include <cmath>

#include "tests/engine/devices/bsim4/bsim4_fixture.h"

namespace vorna::normal {
namespace {

using bsim::Bsim4Instance;
using bsim::Bsim4Model;
using testing::HasSubstr;
using testing::Not;

// 27 °C, the nominal temperature of these cards, none of which gives tnom.
constexpr Real kTnom = 300.15;
constexpr Real kHot = 400.15;  ///< 127 °C

// Silicon's band gap in eV at t kelvin: about 1.115 at kTnom and 1.085 at kHot.
Real BandGap(Real t) {
    return 1.16 - 7.02e-4 * t * t / (t + 1108);
}

// Compares params as pointers: two instances of one model and size must refer to the same set,
// while what stress changes lives in local. A different finger count, or another model with an
// equal card, needs a separate set.
TEST_F(Bsim4Circuit, SharesASetOnlyBetweenEqualGeometry) {
    Bsim4Model& model = AddModel({{"ku0", 1e-7}});
    AddInstance(model);
    // At the reference distances of 1 µm the stress would be that of the set.
    AddInstance(model, {{"sa", 0.5e-6}, {"sb", 0.5e-6}});
    AddInstance(model, {{"nf", 2}});
    AddInstance(AddModel({{"ku0", 1e-7}}, "other"));
    SetUp();
    EXPECT_EQ(Instance(0).params, Instance(1).params);
    EXPECT_NE(Instance(0).local.u0temp, Instance(1).local.u0temp);
    EXPECT_NE(Instance(0).params, Instance(2).params);
    EXPECT_NE(Instance(0).params, Instance(3).params);
}

// Runs the same device through both units of binunit. With binunit 0 the sizes enter in metres, so
// a length or width coefficient shrinks by 1e-6 and the product coefficient by 1e-12 to give equal
// terms: 0.1 / 2 in micrometres is 1e-7 / 2e-6 in metres, both 0.05.
TEST_F(Bsim4Circuit, BinsBySizeInTheUnitsOfBinunit) {
    // Leff = 2 µm, Weff = 4 µm: in micrometres 1/L = 0.5, 1/W = 0.25 and 1/(L W) = 0.125.
    const struct {
        Real binunit;
        Real scale;  ///< of the length and width terms
    } units[] = {{1, 1}, {0, 1e-6}};
    for (const auto& [binunit, scale] : units) {
        Renew();
        Bsim4Model& model = AddModel({{"binunit", binunit},
                                      {"vth0", 0.5},
                                      {"lvth0", 0.1 * scale},
                                      {"wvth0", 0.2 * scale},
                                      {"pvth0", 0.3 * scale * scale},
                                      {"u0", 400},
                                      {"lu0", 200 * scale},
                                      {"lndep", 4e21 * scale},
                                      {"wcgsl", 1e-10 * scale}});
        AddInstance(model, {{"l", 2e-6}, {"w", 4e-6}});
        SetUp();
        const bsim::Bsim4SizeParams& p = Size(0);
        // 0.5 + 0.05 + 0.05 + 0.0375 = 0.6375 V for either unit.
        EXPECT_DOUBLE_EQ(p.vth0, 0.5 + 0.1 * 0.5 + 0.2 * 0.25 + 0.3 * 0.125) << binunit;
        // 500 cm²/Vs, taken as such after binning.
        EXPECT_DOUBLE_EQ(p.u0, 0.05) << binunit;
        if (binunit == 1) {
            // The length coefficient of 4e21 counts as 4e15, being brought from m⁻³ to cm⁻³ like
            // the default of 1.7e17 it is added to. With binunit 0 the card holds 4e15 instead,
            // and ndep is not compared.
            EXPECT_DOUBLE_EQ(p.ndep, 1.7e17 + 4e15 * 0.5);
        }
        EXPECT_DOUBLE_EQ(p.cgsl, 1e-10 * 0.25) << binunit;
    }
}

// Length and width offsets count twice, once for either edge, and the width is divided by nf
// before anything is taken off. The CV and junction sizes replace lint and wint by dlc and dwj but
// keep the size-dependent parts.
TEST_F(Bsim4Circuit, TakesTheEffectiveSizeOfOneFinger) {
    Bsim4Model& model = AddModel({{"lint", 1e-8},
                                  {"ll", 1e-15},
                                  {"lw", 2e-15},
                                  {"wint", 2e-8},
                                  {"wl", 3e-15},
                                  {"dlc", 3e-8},
                                  {"dwj", 1e-8},
                                  {"xl", 1e-8}});
    AddInstance(model, {{"l", 2e-6}, {"w", 4e-6}, {"nf", 2}});
    SetUp();
    const bsim::Bsim4SizeParams& p = Size(0);
    // Drawn length plus xl, 2 µm + 0.01 µm; the width below is 4 µm over two fingers.
    const Real ld = 2.01e-6;
    const Real wd = 2e-6;
    const Real byLength = 1e-15 / ld + 2e-15 / wd;  // llc and lwc follow ll and lw
    EXPECT_DOUBLE_EQ(p.leff, ld - 2 * (1e-8 + byLength));
    EXPECT_DOUBLE_EQ(p.leffCV, ld - 2 * (3e-8 + byLength));
    EXPECT_DOUBLE_EQ(p.weff, wd - 2 * (2e-8 + 3e-15 / ld));
    // No dwc is on the card, so the CV width falls back to wint and equals weff.
    EXPECT_DOUBLE_EQ(p.weffCV, wd - 2 * (2e-8 + 3e-15 / ld));
    EXPECT_DOUBLE_EQ(p.weffCJ, wd - 2 * (1e-8 + 3e-15 / ld));
}

// By default a temperature coefficient multiplies T / Tnom - 1, here 0.333; with tempmod 1 it is a
// relative change per kelvin, here over 100 K. So vsat drops from 1e5 to about 9.67e4 in the first
// case and to 9e4 in the second. The mobility follows the power law of ute in both.
TEST_F(Bsim4Circuit, FollowsTheTemperatureAsTempmodSays) {
    const Real ratio = kHot / kTnom;
    const Real rise = kHot - kTnom;
    // W = 10 µm: the resistances per width are divided by (10)^wr with wr = 1.
    const struct {
        Params card;
        Real ua, vsat, rds, rd;
    } cases[] = {
        {{{"ua1", 2e-9}, {"at", 1e4}, {"prt", 50}},
         1e-9 + 2e-9 * (ratio - 1),
         1e5 - 1e4 * (ratio - 1),
         (100 + 50 * (ratio - 1)) / 10,
         (80 + 50 * (ratio - 1)) / 10},
        {{{"tempmod", 1}, {"ua1", 1e-3}, {"at", 1e-3}, {"prt", 1e-3}},
         1e-9 * (1 + 1e-3 * rise),
         1e5 * (1 - 1e-3 * rise),
         100 * (1 + 1e-3 * rise) / 10,
         80 * (1 + 1e-3 * rise) / 10},
    };
    for (const auto& [card, ua, vsat, rds, rd] : cases) {
        Renew();
        Bsim4Model& model = AddModel({{"ua", 1e-9},
                                      {"vsat", 1e5},
                                      {"rdsw", 100},
                                      {"rdw", 80},
                                      {"rdsmod", 1},
                                      {"u0", 0.04},
                                      {"ute", -1.5}});
        // The case's own parameters go on top of the shared card before setup derives anything
        // from the model.
        for (const auto& [name, value] : card) SetModel(model, name, value);
        AddInstance(model, {{"w", 10e-6}, {"l", 1e-6}});
        SetUp(127);
        const bsim::Bsim4SizeParams& p = Size(0);
        EXPECT_DOUBLE_EQ(p.ua, ua);
        EXPECT_DOUBLE_EQ(p.vsattemp, vsat);
        EXPECT_DOUBLE_EQ(p.rds0, rds);
        EXPECT_DOUBLE_EQ(p.rd0, rd);
        EXPECT_DOUBLE_EQ(p.u0temp, 0.04 * std::pow(ratio, -1.5));
    }
    // The set is made again at every temperature.
    Heat(27);
    // At 27 °C the rise is zero, so vsat returns to the card's value; correcting the 9e4 left from
    // 127 °C instead of the card would miss it.
    EXPECT_DOUBLE_EQ(Size(0).vsattemp, 1e5);

    Renew();
    AddInstance(AddModel({{"rdsmod", 1}, {"rdw", -200}}));
    SetUp(127);
    // With no temperature coefficient given, rdw stays at -200 when hot and is clamped, since a
    // negative series resistance cannot be used.
    EXPECT_EQ(Size(0).rd0, 0);
    EXPECT_THAT(Log(), HasSubstr("Warning: Rdw at current temperature is negative; set to 0.\n"));
}

// The card gives source parameters, and the drain's saturation current and potential are expected
// to follow them. The current grows by the band gap and xtis terms divided by njs, a factor of
// roughly 3e4 over these 100 K. The capacitance rises by 10 % to 5.5e-4, while pb falls to 0.9 V
// and pbsw to 0.8 V.
TEST_F(Bsim4Circuit, BringsTheJunctionsToTheTemperature) {
    Bsim4Model& model = AddModel({{"jss", 1e-4},
                                  {"njs", 1.2},
                                  {"xtis", 3},
                                  {"cjs", 5e-4},
                                  {"tcj", 1e-3},
                                  {"pbs", 1},
                                  {"tpb", 1e-3},
                                  {"tpbsw", 2e-3},
                                  {"njts", 20},
                                  {"tnjts", 0.5}});
    AddInstance(model);
    SetUp(127);
    const bsim::Bsim4Thermal& thermal = *Instance(0).thermal;
    const Real vt0 = 8.617087e-5 * kTnom;
    const Real vt = 8.617087e-5 * kHot;
    const Real factor =
        std::exp((BandGap(kTnom) / vt0 - BandGap(kHot) / vt + 3 * std::log(kHot / kTnom)) / 1.2);
    const Real rise = kHot - kTnom;
    EXPECT_DOUBLE_EQ(thermal.source.bottom, 1e-4 * factor);
    EXPECT_DOUBLE_EQ(thermal.drain.bottom, 1e-4 * factor);
    EXPECT_DOUBLE_EQ(thermal.source.cj, 5e-4 * (1 + 1e-3 * rise));
    EXPECT_DOUBLE_EQ(thermal.drain.pb, 1 - 1e-3 * rise);
    EXPECT_DOUBLE_EQ(thermal.source.pbsw, 1 - 2e-3 * rise);
    EXPECT_DOUBLE_EQ(thermal.njts, 20 * (1 + 0.5 * (kHot / kTnom - 1)));

    // At tnom they are the card's.
    Heat(27);
    // Exact equality is meant: at tnom the correction has to vanish without a rounding error.
    EXPECT_EQ(Instance(0).thermal->source.bottom, 1e-4);
    EXPECT_EQ(Instance(0).thermal->source.cj, 5e-4);

    // Past the point where the capacitance would change its sign, a positive one is clamped.
    Renew();
    // 1 - 0.015 * 100 = -0.5 would turn cjs negative. The drain's zero stays zero under the same
    // factor, so it gets no warning.
    AddInstance(AddModel({{"cjs", 5e-4}, {"cjd", 0}, {"tcj", -0.015}}));
    SetUp(127);
    EXPECT_EQ(Instance(0).thermal->source.cj, 0);
    EXPECT_EQ(Instance(0).thermal->drain.cj, 0);
    EXPECT_THAT(Log(), HasSubstr("Temperature effect has caused cjs to be negative. Cjs is "
                                 "clamped to zero.\n"));
    EXPECT_THAT(Log(), Not(HasSubstr("cjd")));
}

// Both instances share one set, and the one with sa and sb gets its shifts in local. Mobility and
// velocity scale by the ratio of stress at the given distances to stress at the reference: with
// rho = 0.2 and rhoRef = 0.133 the mobility grows by 1.2 / 1.133, about 5.9 %. The threshold, k2
// and eta0 move by a coefficient times the difference in 1/OD.
TEST_F(Bsim4Circuit, StressMovesTheInstanceNotItsSet) {
    // l = 1 µm, sa = sb = 0.5 µm against saref = sbref = 1 µm: 1/OD = 2e6, 4e6 / 3 at the
    // reference.
    Bsim4Model& model = AddModel({{"vth0", 0.5},
                                  {"ku0", 1e-7},
                                  {"kvsat", 0.5},
                                  {"kvth0", 1e-8},
                                  {"stk2", 2e-8},
                                  {"steta0", 3e-8},
                                  {"k2", -0.02},
                                  {"k1", 0.5}});
    AddInstance(model, {{"l", 1e-6}, {"w", 10e-6}});
    AddInstance(model, {{"l", 1e-6}, {"w", 10e-6}, {"sa", 0.5e-6}, {"sb", 0.5e-6}});
    SetUp();
    const Bsim4Instance& plain = Instance(0);
    const Bsim4Instance& stressed = Instance(1);
    const bsim::Bsim4SizeParams& p = *stressed.params;
    // About 6.67e5 per metre, so kvth0 of 1e-8 moves the threshold by 6.7 mV.
    const Real offset = 2e6 - 4e6 / 3;
    // The 1e-9 belongs to the model's divisors. EXPECT_DOUBLE_EQ allows just a few units in the
    // last place, so leaving it out of these expectations would fail the comparison.
    const Real rho = 1e-7 / (1 + 1e-9) * 2e6;
    const Real rhoRef = 1e-7 / (1 + 1e-9) * 4e6 / 3;
    const Real kvth0 = std::sqrt(1 + 1e-9);
    // Without sa and sb the instance must carry the set's value unchanged, hence exact equality.
    EXPECT_EQ(plain.local.u0temp, p.u0temp);
    EXPECT_DOUBLE_EQ(stressed.local.u0temp, p.u0temp * (1 + rho) / (1 + rhoRef));
    EXPECT_DOUBLE_EQ(stressed.local.vsattemp, p.vsattemp * (1 + 0.5 * rho) / (1 + 0.5 * rhoRef));
    EXPECT_DOUBLE_EQ(stressed.local.vth0, 0.5 + 1e-8 / kvth0 * offset);
    // The flat-band voltage takes the same shift as the threshold.
    EXPECT_DOUBLE_EQ(stressed.local.vfb, p.vfb + 1e-8 / kvth0 * offset);
    EXPECT_DOUBLE_EQ(stressed.local.k2, -0.02 + 2e-8 / kvth0 * offset);
    EXPECT_DOUBLE_EQ(stressed.local.eta0, p.eta0 + 3e-8 / kvth0 * offset);
    EXPECT_THAT(Log(), Not(HasSubstr("KVSAT")));
}

// The repair of kvsat and wlod writes into the model, but happens when a stressed instance is set
// up. A model whose instances give no sa and sb keeps its out-of-range values and logs nothing
// about them.
TEST_F(Bsim4Circuit, BringsStressParametersIntoRangeOnlyUnderStress) {
    Bsim4Model& model = AddModel({{"kvsat", -3}, {"wlod", -1e-6}});
    AddInstance(model);
    AddInstance(AddModel({{"kvsat", 2}}, "fast"), {{"sa", 1e-6}, {"sb", 1e-6}});
    SetUp();
    EXPECT_EQ(model.kvsat, -3);
    EXPECT_THAT(Log(), Not(HasSubstr("WLOD")));

    Renew();
    Bsim4Model& stressed = AddModel({{"kvsat", -3}, {"wlod", -1e-6}});
    // With more than one finger BSIM4 applies the stress model if sd is given too.
    AddInstance(stressed, {{"sa", 1e-6}, {"sb", 1e-6}, {"nf", 2}, {"sd", 1e-7}});
    AddInstance(stressed, {{"sa", 2e-6}, {"sb", 2e-6}});
    SetUp();
    EXPECT_EQ(stressed.kvsat, -1);
    EXPECT_EQ(stressed.wlod, 0);
    const std::string log = Log();
    // This warning comes from the model named fast in the first circuit, as Renew leaves the log
    // in place.
    EXPECT_THAT(log, HasSubstr("Warning: KVSAT = 2 is too big; Reset to 1.0.\n"));
    EXPECT_THAT(log, HasSubstr("Warning: WLOD = -1e-06 is less than 0. Set to 0.0\n"
                               "Warning: KVSAT = -3 is too small; Reset to -1.0.\n"));
    // Equal first and last positions mean a single occurrence: the second stressed instance finds
    // wlod already repaired to 0.
    EXPECT_EQ(log.find("WLOD"), log.rfind("WLOD"));
}

TEST_F(Bsim4Circuit, ConductancesOfGateElectrodeAndBody) {
    // ngcon 1.5 is made 1 by the check, and the gate's resistance follows the repair.
    Bsim4Model& model = AddModel({{"rgatemod", 1},
                                  {"rshg", 10},
                                  {"ngcon", 1.5},
                                  {"xgw", 1e-7},
                                  {"xgl", 1e-8},
                                  {"rbodymod", 1},
                                  {"rbpb", 20},
                                  {"rbdb", 1e-4}});
    AddInstance(model, {{"l", 1e-6}, {"w", 10e-6}, {"nf", 2}});
    SetUp();
    const bsim::Bsim4Local& local = Instance(0).local;
    // Sheet resistance times (xgw + W / (3 ngcon)) over nf (L - xgl), with ngcon = 1 and W = 5 µm
    // per finger: about 8.9 Ω. Had 1.5 remained in use, the result would differ.
    const Real gate = 10 * (1e-7 + 5e-6 / 3) / (2 * (1e-6 - 1e-8));
    EXPECT_DOUBLE_EQ(local.gGateElectrode, 1 / gate);
    EXPECT_THAT(Log(), HasSubstr("Warning: Ngcon must be equal to one or two.  Setting to 1.\n"));
    EXPECT_DOUBLE_EQ(local.gRbpb, 1.0 / 20 + 1e-12);
    // 1e-4 Ω would mean 1e4 S; so small a body resistance is held at 1e3 S, without the 1e-12 S
    // added to the others.
    EXPECT_EQ(local.gRbdb, 1e3);
    // The card gives no rbps, so its default of 50 Ω applies.
    EXPECT_DOUBLE_EQ(local.gRbps, 1.0 / 50 + 1e-12);

    // Without a sheet resistance the electrode is 1e3 S, said once where it is a node's.
    for (const Real rgatemod : {0, 1}) {
        Renew();
        stream.str("");
        AddInstance(AddModel({{"rgatemod", rgatemod}, {"rshg", 0}, {"ngcon", 1.5}}));
        SetUp();
        EXPECT_EQ(Instance(0).local.gGateElectrode, 1e3);
        const std::string log = Log();
        const std::string warning = "Warning: The gate conductance reset to 1.0e3 mho.\n";
        // The message is expected with rgatemod 1 alone. The next line rules out a repeat,
        // although ngcon 1.5 makes the check repair the model here too; it also holds when the
        // text is absent and both searches return npos.
        EXPECT_EQ(log.find(warning) != std::string::npos, rgatemod == 1);
        EXPECT_EQ(log.find(warning), log.rfind(warning));
    }
}

// Perimeters given on the instance win over computed ones. With permod 1 they include the gate
// edge, which is taken off: 30 µm - 10 µm = 20 µm for the drain, while the source's 1 µm would go
// negative and stops at 0. With permod 0 they are used as given. The source area is missing and
// comes from the layout, 3e-12 m².
TEST_F(Bsim4Circuit, PerimetersAreasAndSeriesConductances) {
    // One finger with isolated ends: a side of 2 (dmcg + dmci) + W and (dmcg + dmci) W.
    const struct {
        Real permod;
        Real sourcePerimeter, drainPerimeter;
    } cases[] = {{1, 0, 20e-6}, {0, 1e-6, 30e-6}};
    for (const auto& [permod, sourcePerimeter, drainPerimeter] : cases) {
        Renew();
        Bsim4Model& model =
            AddModel({{"permod", permod}, {"rsh", 10}, {"dmcg", 1e-7}, {"dmci", 2e-7}});
        AddInstance(
            model,
            {{"l", 1e-6}, {"w", 10e-6}, {"ps", 1e-6}, {"pd", 30e-6}, {"ad", 5e-12}, {"nrs", 2}});
        SetUp();
        const bsim::Bsim4Local& local = Instance(0).local;
        EXPECT_DOUBLE_EQ(local.diffusions.sourcePerimeter, sourcePerimeter) << permod;
        EXPECT_DOUBLE_EQ(local.diffusions.drainPerimeter, drainPerimeter) << permod;
        EXPECT_DOUBLE_EQ(local.diffusions.sourceArea, 3e-7 * 10e-6);
        EXPECT_DOUBLE_EQ(local.diffusions.drainArea, 5e-12);
        // Two squares of 10 Ω give 20 Ω.
        EXPECT_DOUBLE_EQ(local.sourceConductance, 1.0 / 20);
        EXPECT_EQ(local.drainConductance, 0) << "no drain' of its own";
    }
    // Nodes of their own with no resistance to put there.
    Renew();
    AddInstance(AddModel({{"rdsmod", 1}}));
    SetUp();
    // With rsh at its default the computed resistance is zero; 1e3 S replaces an infinite
    // conductance.
    EXPECT_EQ(Instance(0).local.sourceConductance, 1e3);
    EXPECT_THAT(Log(), HasSubstr("Warning: Source conductance reset to 1.0e3 mho.\n"));
    EXPECT_THAT(Log(), HasSubstr("Warning: Drain conductance reset to 1.0e3 mho.\n"));
}

// The limits are the voltages at which the diode current reaches ijthsfwd or ijthsrev. Forward,
// 0.01 A over 1e-16 A gives nvt * ln(1e14 + 1), about 0.83 V.
TEST_F(Bsim4Circuit, LimitsTheJunctionsByDiomod) {
    // Two diodes of area 1e-12 and 1e-4 A/m², no sidewalls: Isat = 1e-16 A.
    const Params diode = {{"jss", 1e-4}, {"jsws", 0}, {"jswgs", 0}, {"ijthsfwd", 0.01}};
    Bsim4Model& model = AddModel(diode);
    AddInstance(model, {{"as", 1e-12}, {"ps", 0}});
    SetUp();
    const Real nvt = 8.617087e-5 * kTnom;
    EXPECT_DOUBLE_EQ(Instance(0).junctions.source.forwardLimit, nvt * std::log(0.01 / 1e-16 + 1));

    Renew();
    Bsim4Model& reverse = AddModel(diode);
    for (const auto& [name, value] :
         Params{{"diomod", 2}, {"ijthsrev", 1e-20}, {"xjbvs", 0}, {"bvs", 5}}) {
        SetModel(reverse, name, value);
    }
    AddInstance(reverse, {{"as", 1e-12}, {"ps", 0}});
    SetUp();
    EXPECT_THAT(Log(), HasSubstr("Xjbvs reset to 1.\n"));
    EXPECT_THAT(Log(), HasSubstr("Warning: ijthsrev too small and set to 10 times IsbSat.\n"));
    // ijthsrev was raised to 10 Isat, which leaves ln(10 - 1) past the 5 V breakdown: about -5.057
    // V. xjbvs has to be reset first, because as a divisor it may not be 0.
    EXPECT_DOUBLE_EQ(Instance(0).junctions.source.reverseLimit, -5 - nvt * std::log(9.0));
}

// Each case sets up one instance of a card and looks at both the log and the outcome. A NaN pclm
// must be refused as not positive, while a NaN lintnoi passes silently. paramchk 0 silences the
// dvt0 warning but does not disarm the fatal check of xj.
TEST_F(Bsim4Circuit, ChecksTheCardForEachInstance) {
    const Real nan = std::nan("");
    const struct {
        Params card;
        const char* line;  ///< in the log, or absent where it starts with '!'
        bool fatal;
    } cases[] = {
        {{{"toxe", -1e-9}}, "Fatal: Toxe = -1e-09 is not positive.\n", true},
        {{{"pclm", nan}}, "Fatal: Pclm = nan is not positive.\n", true},
        {{{"lintnoi", nan}}, "!Lintnoi", false},
        {{{"ngate", 0}}, "!Ngate", false},
        {{{"ngcon", 0.5}},
         "Fatal: The parameter ngcon cannot be smaller than one.\n"
         "Warning: Ngcon must be equal to one or two.  Setting to 1.\n",
         true},
        {{{"dvt0", -1}}, "Warning: Dvt0 = -1 is negative.\n", false},
        {{{"dvt0", -1}, {"paramchk", 0}}, "!Dvt0", false},
        {{{"xj", -1}, {"paramchk", 0}}, "Fatal: Xj = -1 is not positive.\n", true},
        {{{"njts", -1}}, "Warning: Njts = -1 is negative at temperature = 300.15.\n", false},
        {{{"vtl", 1e5}, {"lc", -1}},
         "Warning: back scattering coeff lc = -1 is too small. Setting to 0.\n",
         false},
        {{{"rgatemod", 3}, {"acnqsmod", 1}},
         "Warning: You've selected both Rg and charge deficit NQS; select one only.\n",
         false},
        {{{"rgatemod", 1}, {"trnqsmod", 1}}, "!You've selected", false},
    };
    for (const auto& [card, line, fatal] : cases) {
        Renew();
        stream.str("");
        AddInstance(AddModel(card));
        // Failure takes the place of SetUp: it runs the setup and returns its error text, empty on
        // success.
        const std::string failure = Failure();
        const std::string text = line;
        if (text.front() == '!') {
            EXPECT_THAT(Log(), Not(HasSubstr(text.substr(1)))) << text;
        } else {
            EXPECT_THAT(Log(), HasSubstr(text));
        }
        // Warnings must let the setup pass and fatal findings must stop it; the general message
        // goes to the error, the specific one to the log.
        EXPECT_EQ(failure.empty(), !fatal) << text << failure;
        if (fatal) {
            EXPECT_THAT(failure, HasSubstr("Fatal error(s) detected during BSIM4.4.0 parameter "
                                           "checking for M1 in model n4"));
        }
    }
}

// Derived values must come from the repaired parameters, not from the card. With L = 1 µm, t is 1
// / 3.005 for xn = 3 and tfactor about 0.50; the card's xn = 2 would give about 0.33.
TEST_F(Bsim4Circuit, RepairsWhatItChecksAndDerivesFromTheRepair) {
    // vtl with xn below 3: the velocity limit is that of xn = 3.
    Bsim4Model& model = AddModel({{"a2", 2},
                                  {"a1", 0.5},
                                  {"vtl", 1e5},
                                  {"xn", 2},
                                  {"lc", 5e-9},
                                  {"tnoimod", 1},
                                  {"tnoia", -1},
                                  {"cgso", -1e-10}});
    AddInstance(model, {{"l", 1e-6}});
    AddInstance(model, {{"l", 1e-6}});
    SetUp();
    const bsim::Bsim4SizeParams& p = Size(0);
    EXPECT_EQ(p.a2, 1);
    // a1 is cleared along with the limiting of a2 to 1, although 0.5 is what the card says.
    EXPECT_EQ(p.a1, 0);
    EXPECT_EQ(p.xn, 3);
    const Real t = p.leff / (3 * p.leff + 5e-9);
    EXPECT_DOUBLE_EQ(p.tfactor, (1 - t) / (1 + t));
    EXPECT_EQ(model.tnoia, 0);
    EXPECT_EQ(model.cgso, 0);
    // The overlap that remains is the fringe's, cf Weff, also for the instance that was checked
    // first.
    for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(Instance(i).local.cgso, model.cf * p.weffCV);
    const std::string log = Log();
    const std::string warning = "Warning: cgso = -1e-10 is negative. Setting to zero.\n";
    EXPECT_EQ(log.find(warning), log.rfind(warning));
    // Needed beside the comparison above, which also holds when the warning never appears.
    EXPECT_NE(log.find(warning), std::string::npos);
}

}  // namespace
}  // namespace vorna::normal

#include "base/number_parse.h"
#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

/// k 300.15 K / q: the junctions keep it at every temperature.
constexpr double kVt = 0.025864952917090102;

MODEL_TEST_SUITE(Mesfet);

std::string Biased(double vd, double vg, std::string_view model, std::string_view rest = "") {
    return fmt::format("Vd d 0 {}\n Vg g 0 {}\n Z1 d g 0 zm {}\n .model zm nmf({})\n", vd, vg, rest,
                       model);
}

TEST_P(Mesfet, IsConsistentInEveryRegion) {
    const std::string parameters =
        "vto=-1.5 beta=2m lambda=.05 b=.5 alpha=2.5 rd=10 rs=5 cgs=2p cgd=1p pb=.9 is=1f kf=1e-15";
    const ModelCase device{
        .letter = 'Z',
        .probes = {"Id", "Ig", "Is"},
        .model = "nmf(" + parameters + ")",
        .complement = "pmf(" + parameters + ")",
        .instance = "area=2",
        // Saturation, the cubic below 3/alpha, cut off, both again with drain and source
        // exchanged, and a gate that conducts.
        .biases = {{5, 0, 0}, {0.5, -0.5, 0}, {5, -3, 0}, {0, 0, 5}, {0, 0, 0.5}, {1, 0.6, 0}}};
    ExpectAcMatchesDcSlopes(device);
    ExpectSymmetries(device);
}

TEST_P(Mesfet, DrainCurrentFollowsItsEquations) {
    // The default card: beta vgst² / (1 + b vgst) = 2.5m 4 / 1.6 in saturation, from vds = 3/alpha.
    const double saturated = 6.25e-3;
    const struct {
        double vd, vg;
        const char* model;
        const char* rest;
        double id;
    } cases[] = {
        {5, 0, "", "", saturated},
        {1.5, 0, "", "", saturated},
        {0.75, 0, "", "", saturated * (1 - 0.125)},
        {5, 0, "lambda=.1", "m=2 off", 2 * 1.5 * saturated},
        {5, 0, "", "area=3\n Z2 d g 0 big m=0\n .model big nmf(rd=1 rs=1)", 3 * saturated},
        {-5, -5, "", "", -saturated},
        {5, -2, "", "", 0},
        {5, 0, "", "\n .temp 100", saturated},
    };
    for (const auto& [vd, vg, model, rest, id] : cases) {
        const Results run = Simulate(Biased(vd, vg, model, rest) + ".op");
        EXPECT_NEAR(run.Value("Id(Z1)"), id, 1e-4 * std::abs(id) + 1e-10) << model << rest;
    }
}

TEST_P(Mesfet, GateJunctionsIgnoreTemperature) {
    const double forward = 1e-14 * std::expm1(0.5 / kVt);
    for (const char* temperature : {"27", "100"}) {
        const Results run = Simulate(Biased(0.5, 0.5, "") + ".temp " + temperature + "\n .op");
        EXPECT_THAT(run.Value("Ig(Z1)"), Within(forward, 1e-3)) << temperature;
    }
}

TEST_P(Mesfet, GateChargeIsConserved) {
    // Drain and source at 0 V: the charge of 2 pb (1 - sqrt(1 - vnew/pb)) with vnew the smooth
    // maximum of vgs + vcap/2 and vto: -1.456528 nC at -3 V and 0.273078 nC at 0 V.
    const Results run = Simulate(
        "Vg g 0 PWL(0 -3 1m 0)\n Z1 0 g 0 zm\n .model zm nmf(cgs=1n)\n"
        ".options numdgt=15\n .tran 0 1m 0 1u\n .meas tran q INTEG I(Vg) FROM=0 TO=1m");
    const std::size_t at = run.log.find("q: ");
    ASSERT_NE(at, std::string::npos) << run.log;
    const double charge = -LeadingDouble(run.log.substr(run.log.find('=', at) + 1));
    EXPECT_THAT(charge, Within(0.273078e-9 + 1.456528e-9, 1e-3));
}

TEST_P(Mesfet, PinchedOffGateSplitsItsChargeEvenly) {
    // At vgs = vgd far below vto only czgd veff2 is left, and half of it moves with each voltage.
    const std::string log = Simulate(Biased(0, -5, "cgs=1p cgd=2p") + ".op").log;
    EXPECT_THAT(log, ContainsRegex("MESFETS.*\n(.*\n)*Cgs: +1.00e-12\nCgd: +1.00e-12"));
}

TEST_P(Mesfet, RefusesParametersThatDivideByZero) {
    EXPECT_THAT(FailureOf(Biased(5, 0, "alpha=0") + ".op"),
                HasSubstr("zm: parameter alpha must be nonzero."));
    EXPECT_THAT(FailureOf(Biased(5, 0, "pb=.5") + ".op"),
                HasSubstr("zm: parameter pb must be above 0.5."));
}

}  // namespace
}  // namespace vorna

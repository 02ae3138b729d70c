#include <fmt/format.h>

#include <numbers>
#include <set>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

MODEL_TEST_SUITE(Bsim3);

constexpr double kPi = std::numbers::pi;
constexpr double kCox = 3.453133e-3;  ///< F/m² at tox = 10 nm
constexpr double kVt = 8.617087e-5 * 300.15;
constexpr double kBoltzmann = 1.380649e-23;

/// A long channel without short-channel, narrow-width and mobility effects, so that the figures
/// below follow by hand: Abulk = 1 and EsatL = 2 vsat L / u0 = 32 V at L = 10 µm.
std::string LongChannel(std::string_view type = "nmos", double vth0 = 0.7) {
    return fmt::format(
        "{} level=8 tox=10n vth0={} k1=.5 k2=0 k3=0 nlx=0 dvt0=0 eta0=0 etab=0 u0=500 ua=0 ub=0"
        " uc=0 a0=0 delta=0 capmod=0 clc=0 cf=0 cgso=0 cgdo=0 cgbo=0",
        type, vth0);
}

/// The current of that channel, 10 µm square, in the linear region.
double LongChannelCurrent(double vgst, double vds) {
    return 0.05 * kCox * vgst * (1 - vds / (2 * (vgst + 2 * kVt))) * vds / (1 + vds / 32);
}

ModelCase Transistor(std::string_view parameters) {
    // The complement needs the same mobility and threshold, the defaults that follow the polarity.
    const std::string common = fmt::format(
        "level=8 u0=400 tox=8n nch=3e17 rdsw=200 cgsl=1e-10 cgdl=1e-10 cj=5e-4 cjsw=3e-10"
        " alpha0=1e-7 beta0=20 pscbe2=1e-6 {}",
        parameters);
    return {.letter = 'M',
            .probes = {"Id", "Ig", "Is", "Ib"},
            .model = fmt::format("nmos({} vth0=.6)", common),
            .complement = fmt::format("pmos({} vth0=-.6)", common),
            .instance = "l=1u w=10u ad=20p as=20p pd=24u ps=24u",
            // Saturated, in the linear region, in weak inversion, in accumulation and with drain
            // and source exchanged; terminals drain, gate, source, bulk.
            .biases = {{3, 2, 0, -1},
                       {0.2, 2, 0, -1},
                       {2, 0.45, 0, -0.5},
                       {1, -1, 0, 0},
                       {0, 2, 2.5, -0.5}},
            .hasAc = false,
            .frequency = 1e9};
}

TEST_P(Bsim3, IsConsistentInEveryRegion) {
    for (const char* variant :
         {"capmod=0 xpart=0", "capmod=1 xpart=1 mobmod=2", "capmod=2 xpart=.5 mobmod=3",
          "capmod=3 ngate=5e19 rsh=10", "nqsmod=1 rd=20 rs=15 k1=.6 k2=-.02",
          // Terms that cards often leave out, given and left out.
          "pvag=.5 ags=.2 dwg=-5n dwb=3n cdscd=1e-4", "rdsw=0 alpha0=0"}) {
        const ModelCase device = Transistor(variant);
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(Bsim3, LongChannelCarriesTheCurrentOfItsEquations) {
    const Results run = Simulate(fmt::format(
        "Vg g 0 2.7\n Vd d 0 .1\n Vq q 0 -2.7\n Vp p 0 -.1\n Vb b 0 -2\n"
        " M1 d g 0 0 mn l=10u w=10u\n M2 d g 0 0 mn l=10u w=10u m=3\n M3 0 g d 0 mn l=10u w=10u\n"
        " M4 p q 0 0 mp l=10u w=10u\n M5 d g 0 b mn0 l=10u w=10u\n"
        " .model mn {}\n .model mp {}\n .model mn0 {} keta=0\n .op",
        LongChannel(), LongChannel("pmos", -0.7), LongChannel()));
    EXPECT_THAT(run.Value("Id(M1)"), Within(33.585e-6, 1e-4));
    EXPECT_THAT(run.Value("Id(M1)"), Within(LongChannelCurrent(2, 0.1), 1e-4));
    EXPECT_THAT(run.Value("Id(M2)"), Within(3 * run.Value("Id(M1)"), 1e-9));
    EXPECT_THAT(run.Value("Id(M3)"), Within(-run.Value("Id(M1)"), 1e-9));
    EXPECT_THAT(run.Value("Id(M4)"), Within(-run.Value("Id(M1)"), 1e-9));
    // With the body at -2 V the threshold rises by 0.5 (sqrt(phi + 2) - sqrt(phi)), where
    // phi = 0.842 V, to 1.0841 V.
    EXPECT_THAT(run.Value("Id(M5)"), Within(LongChannelCurrent(2.7 - 1.0841, 0.1), 5e-4));
}

TEST_P(Bsim3, OutputConductanceAtZeroDrainVoltage) {
    // gds = u0 Cox Vgst at Vds = 0, here 345.31 µS; 1 kΩ in series leaves 256.68 µS, in the
    // slope of a .dc sweep as at low frequency.
    const std::string cards = fmt::format(
        "Vg g 0 2.7\n Vd d 0 0 AC 1\n Ve e 0 0 AC 1\n M1 d g 0 0 mn l=10u w=10u\n"
        " M2 e g 0 0 mr l=10u w=10u\n .model mn {0}\n .model mr {0} rd=1k\n",
        LongChannel());
    const Results ac = Simulate(cards + ".ac list 1");
    EXPECT_THAT(-ac.Ac("I(Vd)", 1), Within(345.31e-6, 1e-4));
    EXPECT_THAT(-ac.Ac("I(Ve)", 1), Within(256.68e-6, 1e-4));
    // The AC drain current is that of the drain's resistance: 1 mΩ where the card gives none.
    EXPECT_THAT(ac.Ac("Id(M1)", 1), Within(-ac.Ac("I(Vd)", 1), 1e-6));
    EXPECT_THAT(ac.Ac("Id(M2)", 1), Within(-ac.Ac("I(Ve)", 1), 1e-6));
    const Results dc = Simulate(cards + ".options numdgt=15\n .dc Ve -1m 1m 1m");
    EXPECT_THAT(-(dc.At("I(Ve)", 1e-3) - dc.At("I(Ve)", -1e-3)) / 2e-3, Within(256.68e-6, 1e-4));
}

TEST_P(Bsim3, ChannelNoiseOfAnOpenDrain) {
    // At Vds = 0 the channel conductance is gds and its noise current 4kT (2/3) gds, which the
    // open drain turns into sqrt(4kT (2/3) / gds) = 5.657 nV/√Hz.
    const Results run =
        Simulate(fmt::format("Vg g 0 2.7\n I1 d 0 0\n M1 d g 0 0 mn l=10u w=10u\n .model mn {}\n"
                             " .noise V(d) I1 list 1k",
                             LongChannel()));
    const double gds = 0.05 * kCox * 2;
    const double expected = std::sqrt(4 * kBoltzmann * 300.15 * 2 / 3 / gds);
    EXPECT_THAT(expected, Within(5.657e-9, 1e-3));
    EXPECT_THAT(run.At("V(m1.sid)", 1e3), Within(expected, 1e-3));
    EXPECT_THAT(run.At("V(onoise)", 1e3), Within(expected, 1e-3));
    EXPECT_EQ(run.At("V(m1.fid)", 1e3), 0);
    EXPECT_EQ(run.At("V(m1.rs)", 1e3), 0);
}

TEST_P(Bsim3, NoiseModelsShareTheirForms) {
    // noimod 1 and 3 take the channel noise from the conductances, 2 and 4 from the inversion
    // charge; 1 and 4 take the simple flicker noise, 2 and 3 that of the oxide traps.
    double sid[5], fid[5];
    for (int noimod = 1; noimod <= 4; ++noimod) {
        const Results run = Simulate(fmt::format(
            "Vg g 0 1.5\n Vdd dd 0 3\n R1 dd d 10k\n M1 d g 0 0 mn l=1u w=10u\n"
            " .model mn nmos level=8 vth0=.6 kf=1e-26 noimod={}\n .noise V(d) Vg list 1k",
            noimod));
        sid[noimod] = run.At("V(m1.sid)", 1e3);
        fid[noimod] = run.At("V(m1.fid)", 1e3);
    }
    EXPECT_THAT(sid[3], Within(sid[1], 1e-9));
    EXPECT_THAT(sid[4], Within(sid[2], 1e-9));
    EXPECT_THAT(fid[4], Within(fid[1], 1e-9));
    EXPECT_THAT(fid[3], Within(fid[2], 1e-9));
    EXPECT_THAT(sid[2], Not(Within(sid[1], 1e-3)));
    EXPECT_THAT(fid[2], Not(Within(fid[1], 1e-3)));
    EXPECT_GT(fid[2], 0);
}

TEST_P(Bsim3, GateCapacitanceAndItsPartition) {
    // In accumulation the gate sees Cox W L = 0.3453 pF, 2.170 µA at 1 MHz. In saturation the
    // channel holds two thirds of that per volt, of which the drain takes 40, 50 or 0 %.
    const double cgg = kCox * 1e-10;
    const double omega = 2 * kPi * 1e6;
    for (int capmod = 0; capmod <= 1; ++capmod) {
        for (const auto& [xpart, drainShare] : {std::pair{0.0, 0.4}, {0.5, 0.5}, {1.0, 0.0}}) {
            SCOPED_TRACE(fmt::format("capmod={} xpart={}", capmod, xpart));
            const Results run = Simulate(fmt::format(
                "Vg g 0 -3 AC 1\n Vh h 0 2.7 AC 1\n Vd d 0 3\n M1 0 g 0 0 mn l=10u w=10u\n"
                " M2 d h 0 0 mn l=10u w=10u\n .model mn {} capmod={} xpart={}\n .ac list 1meg",
                LongChannel(), capmod, xpart));
            EXPECT_THAT(-run.Ac("I(Vg)", 1e6).imag() / omega, Within(cgg, 1e-4));
            EXPECT_THAT(std::abs(run.Ac("I(Vg)", 1e6)), Within(2.170e-6, 1e-3));
            EXPECT_THAT(-run.Ac("I(Vh)", 1e6).imag() / omega, Within(2 * cgg / 3, 1e-4));
            EXPECT_NEAR(run.Ac("I(Vd)", 1e6).imag() / omega, drainShare * 2 * cgg / 3, 1e-4 * cgg);
        }
    }
}

/// The fundamental of a periodic signal, as a phasor: (2 / NT) ∫ x(t) e^(-jωt) dt over the whole
/// periods from `from`.
std::complex<double> Fundamental(const Results& run, const std::string& name, double frequency,
                                 double from, int periods) {
    const std::vector<double> times = run.Values("time", from);
    const std::vector<double> values = run.Values(name, from);
    const double until = from + periods / frequency;
    const auto integral = [&](const auto& integrand) {
        std::complex<double> sum = 0;
        for (std::size_t i = 1; i < times.size() && times[i] <= until * (1 + 1e-12); ++i) {
            sum += (times[i] - times[i - 1]) * (integrand(i) + integrand(i - 1)) / 2.0;
        }
        return sum;
    };
    // Without its mean, which would leak into the sum through the uneven steps.
    const double mean =
        integral([&](std::size_t i) { return values[i]; }).real() * frequency / periods;
    return 2.0 * frequency / periods * integral([&](std::size_t i) {
               const double angle = -2 * kPi * frequency * times[i];
               return (values[i] - mean) * std::complex<double>(std::cos(angle), std::sin(angle));
           });
}

TEST_P(Bsim3, CapacitancesAreTheSlopesOfTheCharges) {
    // A transient integrates the charges themselves; a small sine on one terminal shows their
    // slopes, which must be the capacitances that .ac stamps, in every charge model and partition,
    // and so must the response of a non-quasi-static channel.
    constexpr double kFrequency = 1e9;
    constexpr double kAmplitude = 1e-3;
    const double bias[] = {2, 1.5, 0, -0.5};  // drain, gate, source, bulk
    std::string models;
    std::vector<std::string> devices;
    const auto add = [&](const std::string& name, const std::string& parameters) {
        devices.push_back(name);
        models += fmt::format(".model {} nmos level=8 vth0=.6 cgsl=1e-10 cgdl=1e-10 cj=5e-4 {}\n",
                              name, parameters);
    };
    for (int capmod = 0; capmod <= 3; ++capmod) {
        for (const char* xpart : {"0", ".5", "1"}) {
            add(fmt::format("c{}x{}", capmod, devices.size() % 3),
                fmt::format("capmod={} xpart={}", capmod, xpart));
        }
    }
    // The charge of a non-quasi-static channel lags, and has settled after the first period.
    add("nqs", "nqsmod=1 xpart=.4");
    // Devices whose source is the higher end, which the channel then takes for its drain.
    const std::set<std::string> reversed = {"rc1", "rc3"};
    add("rc1", "capmod=1 xpart=1 cgbo=2e-10");
    add("rc3", "capmod=3 xpart=0 cgbo=2e-10");
    for (int driven = 0; driven < 4; ++driven) {
        const auto cards = [&](bool transient) {
            std::string text = models + ".options numdgt=15 plotwinsize=0 reltol=1e-6\n";
            for (const std::string& device : devices) {
                for (int i = 0; i < 4; ++i) {
                    const std::string drive =
                        i != driven ? ""
                        : transient ? fmt::format("SINE({} {} {})", bias[i], kAmplitude, kFrequency)
                                    : fmt::format("AC {}", kAmplitude);
                    text += fmt::format("V{0}{1} {0}{1} 0 {2} {3}\n", device, i,
                                        transient && i == driven ? "" : fmt::format("{}", bias[i]),
                                        drive);
                }
                const std::string pins = reversed.contains(device)
                                             ? fmt::format("{0}2 {0}1 {0}0", device)
                                             : fmt::format("{0}0 {0}1 {0}2", device);
                text += fmt::format("M{0} {1} {0}3 {0} l=1u w=10u ad=20p as=20p pd=28u\n", device,
                                    pins);
            }
            return text;
        };
        const Results tran =
            Simulate(cards(true) + fmt::format(".tran 0 3n 0 {}", 1 / kFrequency / 400));
        const Results ac = Simulate(cards(false) + fmt::format(".ac list {}", kFrequency));
        for (const std::string& device : devices) {
            const std::complex<double> drive =
                Fundamental(tran, fmt::format("V({}{})", device, driven), kFrequency, 1e-9, 2);
            std::vector<std::complex<double>> seen, expected;
            double largest = 0;
            for (int i = 0; i < 4; ++i) {
                const std::string source = fmt::format("I(V{}{})", device, i);
                // Relative to the voltage's own fundamental, which the steps shift alike.
                seen.push_back(kAmplitude * Fundamental(tran, source, kFrequency, 1e-9, 2) / drive);
                expected.push_back(ac.Ac(source, kFrequency));
                largest = std::max(largest, std::abs(expected.back()));
            }
            for (int i = 0; i < 4; ++i) {
                EXPECT_LE(std::abs(seen[i] - expected[i]), 1e-2 * largest)
                    << device << ": terminal " << i << " driven by " << driven << ", " << seen[i]
                    << " for " << expected[i];
            }
        }
    }
}

TEST_P(Bsim3, ChargeReturnsOverAClosedGateCycle) {
    // After one period of the gate the charges are where they began: what the gate took in a
    // rising quarter it gives back, whatever the charge model.
    for (const char* variant : {"capmod=0", "capmod=1", "capmod=2", "capmod=3", "nqsmod=1"}) {
        SCOPED_TRACE(variant);
        const Results run = Simulate(
            fmt::format("Vg g 0 SINE(1 2 1meg)\n Vd d 0 1\n"
                        " M1 d g 0 0 mn l=1u w=10u ad=10p as=10p pd=12u ps=12u\n"
                        " .model mn nmos level=8 vth0=.6 {}\n"
                        " .options numdgt=15 plotwinsize=0 reltol=1e-5\n .tran 0 2.25u 0 .5n",
                        variant));
        const auto charge = [&](double from, double until) {
            const std::vector<double> times = run.Values("time", from);
            const std::vector<double> currents = run.Values("Ig(M1)", from);
            double sum = 0;
            for (std::size_t i = 1; i < times.size() && times[i] <= until * (1 + 1e-9); ++i) {
                sum += (times[i] - times[i - 1]) * (currents[i] + currents[i - 1]) / 2;
            }
            return sum;
        };
        const double quarter = charge(1e-6, 1.25e-6);
        EXPECT_GT(quarter, 1e-14);
        EXPECT_LT(std::abs(charge(1e-6, 2e-6)), 1e-2 * quarter);
    }
}

TEST_P(Bsim3, NonQuasiStaticChannelKeepsTheDcCurrents) {
    const Results run = Simulate(
        "Vg g 0 1.5\n Vd d 0 2\n Vb b 0 -1\n"
        " M1 d g 0 b mn l=1u w=10u\n M2 d g 0 b mn l=1u w=10u nqsmod=1\n"
        " M3 0 g d b mn l=1u w=10u\n M4 0 g d b mq l=1u w=10u\n"
        " .model mn nmos level=8 vth0=.6 alpha0=1e-6 beta0=10\n"
        " .model mq nmos level=8 vth0=.6 alpha0=1e-6 beta0=10 nqsmod=1\n .op");
    for (const char* probe : {"Id", "Ib", "Ig", "Is"}) {
        SCOPED_TRACE(probe);
        EXPECT_THAT(run.Value(fmt::format("{}(M2)", probe)),
                    Within(run.Value(fmt::format("{}(M1)", probe)), 1e-9));
        EXPECT_THAT(run.Value(fmt::format("{}(M4)", probe)),
                    Within(run.Value(fmt::format("{}(M3)", probe)), 1e-9));
    }
    EXPECT_GT(run.Value("Id(M1)"), 1e-5);
}

TEST_P(Bsim3, JunctionCapacitanceFollowsItsGrading) {
    // cj A (1 - v / pb)^-mj below zero and its tangent above; mj = 1 too. A negative xpart
    // leaves only the junctions.
    const struct {
        double mj, vb, capacitance;
    } cases[] = {{0.5, -1, 1 / std::sqrt(2.0)},
                 {1, -1, 0.5},
                 {0.33, -3, std::pow(4, -0.33)},
                 {0.5, 0.3, 1 + 0.3 * 0.5},
                 {1, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("mj={} at {} V", c.mj, c.vb));
        const Results run = Simulate(fmt::format(
            "Vb b 0 {} AC 1\n M1 0 0 0 b mn l=10u w=10u ad=100p as=100p\n"
            " .model mn nmos level=8 xpart=-1 cgbo=0 cj=1e-3 mj={} pb=1\n .ac list 1meg",
            c.vb, c.mj));
        // Both junctions, of 1e-13 F each at zero bias.
        EXPECT_THAT(-run.Ac("I(Vb)", 1e6).imag() / (2 * kPi * 1e6),
                    Within(2e-13 * c.capacitance, 1e-4));
    }
}

TEST_P(Bsim3, LogsWhatItIgnoresRepairsOrRefuses) {
    const struct {
        const char* model;
        const char* instance;
        const char* text;
        bool fails;
    } cases[] = {
        {"xl=1", "", "Ignoring BSIM parameter XL\n", false},
        {"sfvtflag=1", "", "Ignoring BSIM parameter SFVTFLAGl\n", false},
        {"version=3.3", "",
         "Warning: Wendril uses BSIM3 version 3.2.4. Your model specified an unrecognized version "
         "number: 3.3\n",
         false},
        {"k1=.5", "", "Warning: k2 should be specified with k1.\n", false},
        {"k2=-.02 nsub=1e17", "", "Warning: nsub is ignored because k1 or k2 is given.\n", false},
        {"pbsw=.05", "", "Given pbsw is less than 0.1. Pbsw is set to 0.1.\n", false},
        {"paramchk=1 a2=2", "", "Warning: A2 = 2 is larger than 1.  Setting A2 to 1 and A1 to 0.\n",
         false},
        {"paramchk=1 cgdo=-1e-10", "", "Warning: cgdo = -1e-10 is negative. Setting to zero.\n",
         false},
        {"lint=5u", "", "Mosfet M1, model mn: Effective channel length <= 0", true},
        {"dwc=5u", "", "BSIM3: mosfet M1, model mn: Effective channel width for C-V <= 0", true},
        {"", "m=0", "M1: m=0 mfactor must be positive definite.", true},
        {"ngate=-1", "", "Fatal: Ngate = -1 is not positive.\n", true},
        {"capmod=4", "", "capmod", true},
        {"noimod=0", "", "noimod", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.model, c.instance));
        const Results run = Run(fmt::format(
            "Vg g 0 2\n Vd d 0 1\n M1 d g 0 0 mn l=10u w=10u {}\n .model mn nmos level=8 {}\n .op",
            c.instance, c.model));
        EXPECT_THAT(run.log + run.result.errorText, HasSubstr(c.text));
        EXPECT_EQ(!run.result.errorText.empty(), c.fails) << run.result.errorText;
    }
    const Results checked = Run("Vg g 0 2\n M1 0 g 0 0 mn\n .model mn nmos level=8 xj=0\n .op");
    EXPECT_THAT(
        checked.result.errorText,
        HasSubstr("Fatal error(s) detected during BSIM3V3.2 parameter checking M1 in model mn"));
    // Version 3.2 is one that 3.2.4 supports, and a gate doping above 1e23 is per cubic metre.
    const Results plain =
        Simulate("Vg g 0 2\n M1 0 g 0 0 mn\n .model mn nmos level=8 version=3.2 ngate=2e25\n .op");
    EXPECT_THAT(plain.log, Not(HasSubstr("version")));
    EXPECT_THAT(plain.log, Not(HasSubstr("Ngate")));
}

}  // namespace
}  // namespace vorna

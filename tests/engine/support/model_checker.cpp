/*
 * Builds a deck in which every terminal of a device has its own voltage source, simulates it, and
 * compares the currents that those sources carry. A Jig writes the cards of one copy of the device
 * and later reads back its currents by the same names, through a Reader that hides which analysis
 * the run made. The slope check nudges one terminal at a time and sets an AC run against two
 * operating points. The symmetry check goes through SymmetryBench, which keeps several jigs in one
 * deck and takes its first as the reference.
 */
#include "tests/engine/support/model_checker.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <functional>

namespace vorna {
namespace {

using Bias = std::vector<double>;
/// The currents into a device's terminals.
using Currents = std::vector<std::complex<double>>;
/// Reads one result of a run, at one point of its analysis.
using Reader = std::function<std::complex<double>(const std::string& variable)>;

// The slope check divides the difference of two currents by 2e-4 V, which magnifies an error in
// either of them 5000 times; hence the tight tolerances.
constexpr char kOptions[] = ".options numdgt=15 plotwinsize=0 reltol=1e-5 vntol=1e-8\n";

/// Below this, currents (A) and conductances (S) are those of gmin and of rounding.
constexpr double kFloor = 1e-9;

/// One device with a voltage source on every terminal.
struct Jig {
    // Part of each source, node and element name, so it must be unique among the jigs of one deck.
    std::string name;
    // The sign selects the model card, `own` or `complement`; the bench also multiplies biases and
    // swings by it.
    double polarity = 1;
    int multiplier = 1;

    /// `source(terminal)` gives the value of that terminal's source.
    std::string Cards(const ModelCase& device, double sourceResistance,
                      const std::function<std::string(std::size_t)>& source) const {
        std::string sources;
        std::string element = device.letter + name;
        for (std::size_t i = 0; i < device.probes.size(); ++i) {
            // The resistance shrinks as the multiplier grows: with m=2, twice the current through
            // half the resistance drops the same voltage, so the doubled device sees the bias of
            // the single one. With 1 ohm, the first source of `double` reads "Vdouble_0 double_0 0
            // ... rser=0.5".
            sources += fmt::format("V{0}_{1} {0}_{1} 0 {2} rser={3}\n", name, i, source(i),
                                   sourceResistance / multiplier);
            element += fmt::format(" {}_{}", name, i);
        }
        return fmt::format("{}{} {} {} {}\n", sources, element, polarity > 0 ? "own" : "complement",
                           device.instance, multiplier == 1 ? "" : fmt::format("m={}", multiplier));
    }

    Currents SourceCurrents(const ModelCase& device, const Reader& read) const {
        Currents currents;
        for (std::size_t i = 0; i < device.probes.size(); ++i) {
            // SPICE counts a source's current as positive when it enters the source's plus
            // terminal, so the current into the device is its negative.
            currents.push_back(-read(fmt::format("I(V{}_{})", name, i)));
        }
        return currents;
    }

    Currents ProbeCurrents(const ModelCase& device, const Reader& read) const {
        Currents currents = SourceCurrents(device, read);
        for (std::size_t i = 0; i < device.probes.size(); ++i) {
            // A terminal without a label keeps its source current. The result thus stays indexed
            // by terminal, and comparing it with the sources passes there trivially. For the
            // probes {"I", ""} of a diode named `single`, terminal 0 reads I(Dsingle) and terminal
            // 1 keeps -I(Vsingle_1).
            if (device.probes[i].empty()) continue;
            currents[i] = read(fmt::format("{}({}{})", device.probes[i], device.letter, name));
        }
        return currents;
    }
};

// Without a complement only `own` is defined, so a jig of negative polarity must not join such a
// deck.
std::string Preamble(const ModelCase& device) {
    std::string cards = fmt::format("{}.model own {}\n", kOptions, device.model);
    if (!device.complement.empty()) cards += ".model complement " + device.complement + "\n";
    return cards;
}

std::string Describe(const ModelCase& device, const Bias& bias) {
    return fmt::format("{} at {} V", device.model, fmt::join(bias, ", "));
}

// The largest magnitude among the currents, which must not be empty.
double Largest(const Currents& currents) {
    return std::abs(std::ranges::max(currents, {}, [](auto i) { return std::abs(i); }));
}

// This reader and the two below keep a reference to the run, which must outlive them. A temporary
// run will do only within the full expression that creates it, as in the calls of
// ExpectUnchangedByBypass.
Reader AtOperatingPoint(const Results& run) {
    return [&run](const std::string& variable) { return run.Value(variable); };
}

Reader AtFrequency(const Results& run, double frequency) {
    return [&run, frequency](const std::string& variable) { return run.Ac(variable, frequency); };
}

Reader AtTime(const Results& run, double time) {
    return [&run, time](const std::string& variable) { return run.At(variable, time); };
}

/// The device, its complement and its double, side by side under the same drive.
class SymmetryBench {
public:
    explicit SymmetryBench(const ModelCase& device) : device_(device) {
        if (!device.complement.empty()) jigs_.push_back({"mirror", -1, 1});
        if (device.hasMultiplier) jigs_.push_back({"double", 1, 2});
    }

    /// Every terminal swings about its bias by an amount of its own.
    std::string Cards(const Bias& bias) const {
        constexpr double kSourceResistance = 1;
        std::string cards = Preamble(device_);
        for (const Jig& jig : jigs_) {
            cards += jig.Cards(device_, kSourceResistance, [&](std::size_t i) {
                // Terminals 0 to 3 swing by 7, -20, 21 and -40 mV, so no two move together and
                // every voltage between terminals varies. The value serves as both sine amplitude
                // and AC magnitude; with its sign turned for the mirror, that jig's currents are
                // negated in `.ac` as well.
                const double swing = jig.polarity * (i % 2 ? -0.01 : 0.007) * (i + 1.0);
                return fmt::format("SINE({0} {1} {2}) AC {1}", jig.polarity * bias[i], swing,
                                   device_.frequency);
            });
        }
        return cards;
    }

    void ExpectSymmetric(const Reader& read) const {
        constexpr double kTolerance = 1e-3;
        const Currents reference = jigs_[0].SourceCurrents(device_, read);
        std::complex<double> sum = 0;
        for (const std::complex<double> current : reference) sum += current;
        // Kirchhoff's current law, with an allowance relative to the largest current: 10 mA at one
        // terminal admits a sum of about 10 uA.
        EXPECT_LE(std::abs(sum), kTolerance * Largest(reference) + kFloor) << "sum of currents";

        for (const Jig& jig : jigs_) {
            const Currents sources = jig.SourceCurrents(device_, read);
            // The factor is 1 for `single`, -1 for `mirror` and 2 for `double`. For `single` this
            // compares the reference with itself; what counts there is the probe check that
            // follows.
            ExpectScaled(sources, reference, jig.polarity * jig.multiplier, kTolerance, jig.name);
            ExpectScaled(jig.ProbeCurrents(device_, read), sources, 1, kTolerance,
                         "probes of " + jig.name);
        }
    }

    void ExpectUnchangedByBypass(const Reader& plain, const Reader& bypassed) const {
        ExpectScaled(jigs_[0].ProbeCurrents(device_, bypassed),
                     jigs_[0].ProbeCurrents(device_, plain), 1, 0.01, "bypass");
    }

private:
    static void ExpectScaled(const Currents& actual, const Currents& reference, double factor,
                             double tolerance, const std::string& what) {
        // One allowance serves all terminals, taken from the largest reference current, so a tiny
        // gate current is not held to a relative precision of its own. It grows with the factor:
        // for `double` and a largest current of 1 mA it is 2 * (1 uA + 1 nA) = 2.002 uA.
        const double allowed = std::abs(factor) * (tolerance * Largest(reference) + kFloor);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_LE(std::abs(actual[i] - factor * reference[i]), allowed)
                << what << ", terminal " << i << ": " << actual[i] << " for "
                << factor * reference[i];
        }
    }

    // Held by reference, so the case must outlive the bench.
    const ModelCase& device_;
    // The reference jig must stay first, since the checks take it by index 0; the constructor
    // appends the others after it.
    std::vector<Jig> jigs_{{"single"}};
};

}  // namespace

void ModelTest::ExpectAcMatchesDcSlopes(const ModelCase& device) {
    constexpr double kNudge = 1e-4;
    constexpr double kLowFrequency = 1e-3;
    // Through the small series resistances that only AC runs have.
    constexpr double kCrosstalk = 5e-5;
    const Jig driven{"driven"}, above{"above"}, below{"below"};
    for (const Bias& bias : device.biases) {
        for (std::size_t input = 0; input < bias.size(); ++input) {
            const auto cards = [&](const Jig& jig, double nudge) {
                return jig.Cards(device, 0, [&](std::size_t i) {
                    // With a drive of 1 V, the AC current in amperes reads directly as a
                    // conductance in siemens, comparable with the DC slope.
                    return i == input ? fmt::format("{} AC 1", bias[i] + nudge)
                                      : fmt::format("{}", bias[i]);
                });
            };
            // Both nudged copies share one deck, so a single run gives both ends of the
            // difference.
            const Results dc =
                Simulate(Preamble(device) + cards(above, kNudge) + cards(below, -kNudge) + ".op");
            const Results ac = Simulate(
                fmt::format("{}{}.ac list {}", Preamble(device), cards(driven, 0), kLowFrequency));

            const Currents high = above.SourceCurrents(device, AtOperatingPoint(dc));
            const Currents low = below.SourceCurrents(device, AtOperatingPoint(dc));
            const Currents response = driven.SourceCurrents(device, AtFrequency(ac, kLowFrequency));
            for (std::size_t output = 0; output < bias.size(); ++output) {
                // For example, 1.00002 mA above and 0.99998 mA below differ by 40 nA, which over
                // 0.2 mV gives 0.2 mS.
                const double slope = (high[output] - low[output]).real() / (2 * kNudge);
                // Only the real part is compared, as charges answer in the imaginary part. The
                // crosstalk term depends on the largest response: 0.1 S at one terminal allows 5
                // uS more at every other, which matters where the slope itself is near zero.
                EXPECT_NEAR(response[output].real(), slope,
                            device.slopeTolerance * std::abs(slope) +
                                kCrosstalk * Largest(response) + kFloor)
                    << Describe(device, bias) << ": terminal " << output << " by " << input;
            }
        }
    }
}

void ModelTest::ExpectSymmetries(const ModelCase& device) {
    const SymmetryBench bench(device);
    const double period = 1 / device.frequency;
    for (const Bias& bias : device.biases) {
        SCOPED_TRACE(Describe(device, bias));
        const std::string cards = bench.Cards(bias);
        const std::string bypassed = cards + ".options bypass=1\n";
        {
            SCOPED_TRACE(".op");
            const Results run = Simulate(cards + ".op");
            bench.ExpectSymmetric(AtOperatingPoint(run));
            bench.ExpectUnchangedByBypass(AtOperatingPoint(run),
                                          AtOperatingPoint(Simulate(bypassed + ".op")));
        }
        if (device.hasAc) {
            SCOPED_TRACE(".ac");
            const Results run = Simulate(fmt::format("{}.ac list {}", cards, device.frequency));
            bench.ExpectSymmetric(AtFrequency(run, device.frequency));
        }
        SCOPED_TRACE(".tran");
        const std::string transient = fmt::format(".tran {} uic", period);
        const Results run = Simulate(cards + transient);
        // At 100 MHz these are 1, 4 and 10 ns, the last being the end of the run.
        for (const double share : {0.1, 0.4, 1.0})
            bench.ExpectSymmetric(AtTime(run, share * period));
        bench.ExpectUnchangedByBypass(AtTime(run, period),
                                      AtTime(Simulate(bypassed + transient), period));
    }
}

}  // namespace vorna

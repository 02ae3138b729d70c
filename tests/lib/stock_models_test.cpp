/// The stock device models, each biased in the staged engine, against what their class and their
/// catalogue ratings promise.
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>
#include <charconv>

#include "base/file.h"
#include "base/text.h"
#include "tests/support/locations.h"
#include "tests/support/scratch_directory.h"
#include "text_and_parts/library/models/stock_model.h"

// POSIX leaves it to the program to declare this; the spawned engine inherits the whole
// environment of the test.
extern char** environ;

namespace vorna {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::Ge;
using testing::Le;

// A file that cannot be read fails the test here, yet the caller gets an empty list and carries
// on, because dereferencing an empty optional would be undefined.
std::vector<StockModel> Models(StockModelKind kind, std::string_view file) {
    const auto text = ReadModelLibraryText(SourceDirectory() / "lib/cmp" / file);
    EXPECT_TRUE(text) << file;
    return text ? ParseStockModels(kind, *text, Notation{}) : std::vector<StockModel>{};
}

/// Runs a deck that holds each model's card and gives the operating point that the log lists,
/// by name ("V(a0)", "Ic(Q0)").
class StockModels : public testing::Test {
protected:
    // The engine runs as a process of its own, and its results come back only through the log,
    // which has the deck's name with the extension .log. Names are stored in lower case, so
    // callers ask for "v(a0)" where the log says "V(a0)".
    std::map<std::string, double> OperatingPoint(const std::vector<StockModel>& models,
                                                 const std::string& elements) {
        // The first line of a netlist is taken as its title, so an element placed there would be
        // lost.
        std::string deck = "* stock models\n" + elements;
        for (const StockModel& model : models) deck += model.line + "\n";
        deck += ".op\n.end\n";
        const fs::path netlist = directory.Write("models.cir", deck);
        const std::string program = (StageDirectory() / "vorna").string();
        std::vector<std::string> arguments = {program, "-b", netlist.string()};
        // These pointers refer into the strings of arguments, which must therefore stay alive and
        // unchanged until the spawn. The null pointer added last marks the end of the list.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        // Starting from -1 makes a program that could not be started fail the check below, just
        // like one that exits with an error or dies from a signal.
        int status = -1;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            waitpid(child, &status, 0);
        }
        EXPECT_EQ(status, 0);
        std::map<std::string, double> values;
        const std::string log = ReadFile(fs::path(netlist).replace_extension(".log"));
        // Without its first letter the word matches both "Error" and "error".
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("rror")));
        for (const std::string_view line : SplitLines(log)) {
            const std::vector<std::string_view> words = SplitWords(line);
            // A result line has three words, the first ending in a colon: "V(a0): 0.65 voltage"
            // would store 0.65 under "v(a0)". Other lines of the log are passed over.
            if (words.size() != 3 || !words[0].ends_with(':')) continue;
            double value = 0;
            const std::string_view number = words[1];
            // A second word that does not begin with a number leaves the line out instead of
            // storing a zero.
            if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
                std::errc()) {
                values[ToLower(words[0].substr(0, words[0].size() - 1))] = value;
            }
        }
        return values;
    }

    ScratchDirectory directory;
};

TEST_F(StockModels, EachDiodeDropsWhatItsClassDropsAndAZenerHoldsItsRating) {
    const std::vector<StockModel> models = Models(StockModelKind::Diode, "standard.dio");
    std::string elements;
    // The index goes into each node and element name, which keeps the circuits apart and lets one
    // run of the engine measure the whole library.
    for (size_t i = 0; i < models.size(); ++i) {
        // 10 mA forward, and 5 mA into the cathode of a second one.
        elements += fmt::format("If{0} 0 a{0} 10m\nDf{0} a{0} 0 {1}\n", i, models[i].name);
        // A current source drives its current from its first node through itself to its second.
        // This one pushes 5 mA into the cathode at k while the anode is grounded, so the voltage
        // at k climbs until the diode breaks down.
        elements += fmt::format("Ir{0} 0 k{0} 5m\nDr{0} 0 k{0} {1}\n", i, models[i].name);
    }
    std::map<std::string, double> op = OperatingPoint(models, elements);
    for (size_t i = 0; i < models.size(); ++i) {
        const StockModel& model = models[i];
        SCOPED_TRACE(model.name);
        // A name that the log lacks reads as 0 here, which the lower bound of each class refuses.
        const double forward = op[fmt::format("v(a{})", i)];
        if (model.type == "Schottky") {
            EXPECT_THAT(forward, AllOf(Ge(0.2), Le(0.5)));
        } else if (model.type == "LED") {
            // Between the band gaps of infrared and blue emitters, plus the series drop.
            EXPECT_THAT(forward, AllOf(Ge(1.1), Le(3.6)));
        } else {
            EXPECT_THAT(forward, AllOf(Ge(0.6), Le(1.0)));
        }
        const double reverse = op[fmt::format("v(k{})", i)];
        if (model.type == "zener") {
            // Two percent either way: a rating of 5.1 V accepts 4.998 V to 5.202 V.
            EXPECT_NEAR(reverse, model.voltageRating, 0.02 * model.voltageRating);
        } else {
            // Below its rating a diode blocks: 5 mA only flows beyond it.
            EXPECT_GE(reverse, model.voltageRating);
        }
    }
}

TEST_F(StockModels, EachBipolarTransistorAmplifiesWithItsPolarity) {
    const std::vector<StockModel> models = Models(StockModelKind::Bipolar, "standard.bjt");
    std::string elements;
    for (size_t i = 0; i < models.size(); ++i) {
        // A tenth of the rated collector current needs about that over the gain at the base.
        const bool isPnp = models[i].polarity == ModelPolarity::P;
        // With a rating of 0.2 A this is 0.2 / 10 / 100 = 0.2 mA, which a gain of 100 turns into
        // 20 mA at the collector.
        const double base = models[i].currentRating / 10 / 100;
        elements += fmt::format("Vc{0} c{0} 0 {1}\n", i, isPnp ? -5 : 5);
        // A PNP needs its base current drawn out rather than pushed in, hence the swapped nodes.
        elements += isPnp ? fmt::format("Ib{0} b{0} 0 {1}\n", i, base)
                          : fmt::format("Ib{0} 0 b{0} {1}\n", i, base);
        elements += fmt::format("Q{0} c{0} b{0} 0 {1}\n", i, models[i].name);
    }
    std::map<std::string, double> op = OperatingPoint(models, elements);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(models[i].name);
        const double sign = models[i].polarity == ModelPolarity::P ? -1 : 1;
        // Both currents change sign with the polarity, so their ratio is positive for either one
        // and the sign needs its own check below. Were both missing from the log, 0 / 0 would give
        // a NaN, which fails the bounds.
        const double gain = op[fmt::format("ic(q{})", i)] / op[fmt::format("ib(q{})", i)];
        EXPECT_THAT(gain, AllOf(Ge(30), Le(1000)));
        EXPECT_GT(sign * op[fmt::format("ic(q{})", i)], 0);
    }
}

TEST_F(StockModels, EachJfetConductsAtZeroGateVoltageWithItsPolarity) {
    const std::vector<StockModel> models = Models(StockModelKind::Jfet, "standard.jft");
    std::string elements;
    for (size_t i = 0; i < models.size(); ++i) {
        const bool isP = models[i].polarity == ModelPolarity::P;
        // Gate and source are both grounded, which makes the gate voltage zero without another
        // source.
        elements +=
            fmt::format("Vd{0} d{0} 0 {1}\nJ{0} d{0} 0 0 {2}\n", i, isP ? -10 : 10, models[i].name);
    }
    std::map<std::string, double> op = OperatingPoint(models, elements);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(models[i].name);
        // The current that the source delivers into the drain.
        const double sign = models[i].polarity == ModelPolarity::P ? -1 : 1;
        // SPICE counts a source's current from its first node through the source, so delivering 10
        // mA to an N-channel drain reads as -0.01. The leading minus makes that 0.01, and sign
        // does the same for a P-channel device.
        EXPECT_THAT(-sign * op[fmt::format("i(vd{})", i)], AllOf(Ge(1e-3), Le(0.2)));
    }
}

TEST_F(StockModels, EachMosfetHasItsRatedOnResistanceAtTenVoltsOfDrive) {
    const std::vector<StockModel> models = Models(StockModelKind::Mosfet, "standard.mos");
    std::string elements;
    for (size_t i = 0; i < models.size(); ++i) {
        const bool isP = models[i].polarity == ModelPolarity::P;
        // Source and body are grounded, so the gate node's voltage is the whole drive.
        elements += fmt::format("Vg{0} g{0} 0 {1}\n", i, isP ? -10 : 10);
        elements +=
            isP ? fmt::format("Id{0} d{0} 0 0.1\n", i) : fmt::format("Id{0} 0 d{0} 0.1\n", i);
        elements += fmt::format("M{0} d{0} g{0} 0 0 {1}\n", i, models[i].name);
    }
    std::map<std::string, double> op = OperatingPoint(models, elements);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(models[i].name);
        const double sign = models[i].polarity == ModelPolarity::P ? -1 : 1;
        // The drain current is forced to 0.1 A and the drain voltage is measured: 5 mV means 0.005
        // / 0.1 = 50 milliohms. A P-channel drain lies below ground, which sign makes up for.
        const double ron = sign * op[fmt::format("v(d{})", i)] / 0.1;
        EXPECT_NEAR(ron, models[i].onResistance, 0.1 * models[i].onResistance);
    }
}

}  // namespace
}  // namespace vorna

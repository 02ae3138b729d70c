/*
 * Checks how parts are selected for a query, where the database finds its library, how records are
 * sorted and merged, and how the impedance of ferrite beads is computed. The selection, database
 * and bead sorting cases compare part numbers through NumbersOf, so an expected list shows both
 * which parts passed and in what order. The impedance cases compare with values worked out from
 * the circuit.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "base/sort.h"
#include "tests/support/scratch_directory.h"
#include "tests/text_and_parts/library/sample_parts.h"
#include "tests/text_and_parts/library/scripted_host.h"
#include "text_and_parts/library/parts/bead_impedance.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "text_and_parts/library/parts/part_order.h"
#include "text_and_parts/library/parts/stock_part_database.h"

namespace vorna {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

TEST(PartSearch, OrdersByNearnessOrFromTheGivenEnd) {
    const Parts stock = {StockResistor("", "120", 120), StockResistor("", "50", 50, 2),
                         StockResistor("", "82", 82), StockResistor("", "150", 150),
                         StockResistor("", "100", 100)};
    // Nearness is the plain difference: 82 is 18 away from 100 and precedes 120, which is 20 away.
    // With a single bound the list starts at that bound, and with none it keeps the stock's order.
    // Bounds have a little slack, as 100 passes a lowest value of 100.0005.
    const std::pair<PartQuery, std::vector<std::string>> cases[] = {
        {{80, 100, 120}, {"100", "82", "120"}},
        {{.nominal = 100}, {"100", "82", "120", "150", "50"}},
        {{.lowest = 100.0005}, {"100", "120", "150"}},
        {{.highest = 100}, {"100", "82", "50"}},
        {{}, {"120", "50", "82", "150", "100"}},
        {{.worst = {.powerRating = 1}}, {"50"}},
        {{.worst = {.tolerance = 0.001f}}, {}},
    };
    for (const auto& [query, numbers] : cases) {
        EXPECT_EQ(NumbersOf(SelectParts(PartKind::Resistor, stock, query)), numbers);
    }
}

TEST(PartSearch, ListsTheHumblestFirstAndPassesUnknownRatings) {
    const Parts stock = {
        {.partNumber = "low ESR", .value = 1, .voltageRating = 16, .seriesResistance = 0.1f},
        {.partNumber = "no ESR", .value = 1, .voltageRating = 25},
        {.partNumber = "high ESR", .value = 1, .voltageRating = 16, .seriesResistance = 0.5f},
        {.partNumber = "lossy", .value = 1, .voltageRating = 16, .seriesResistance = 2},
        {.partNumber = "weak", .value = 1, .voltageRating = 10},
    };
    // "weak" fails with 10 of the 16 volts asked for, and "lossy" with 2 ohms where 1 is allowed.
    // At 16 volts the part with 0.5 ohms precedes the one with 0.1, and the 25 volt part comes
    // last.
    const PartQuery query{.nominal = 1, .worst = {.voltageRating = 16, .seriesResistance = 1}};
    EXPECT_THAT(NumbersOf(SelectParts(PartKind::Capacitor, stock, query)),
                ElementsAre("high ESR", "low ESR", "no ESR"));
}

TEST(StockPartDatabase, PrefersAnOpenLibraryThenTheStandardFileThenAsks) {
    const ScratchDirectory scratch;
    // The name serves as file name and as part number, so a query's result tells which file was
    // read.
    const auto library = [&](const char* name) {
        SavePartLibrary(PartKind::Resistor, Parts{StockResistor("", name, 1)}, scratch / name);
        return scratch / name;
    };
    ScriptedLibraryHost host;
    StockPartDatabase database(PartKind::Resistor, {.resistor = scratch / "standard"}, host);
    // There is no standard file yet and no choice is laid down, so the dialog comes up once and
    // counts as cancelled.
    EXPECT_THAT(database.Query({}), IsEmpty());
    EXPECT_THAT(host.dialogTitles, ElementsAre("Select Resistor DataBase"));

    // The damaged file does not end the search: the host is asked again and the second choice is
    // taken.
    host.choices = {scratch.Write("damaged", "junk"), library("chosen")};
    EXPECT_THAT(NumbersOf(database.Query({})), ElementsAre("chosen"));

    // A standard file that appears later is not noticed, since the database keeps the library it
    // has until Reset.
    library("standard");
    EXPECT_THAT(NumbersOf(database.Query({})), ElementsAre("chosen"));
    database.Reset();
    EXPECT_THAT(NumbersOf(database.Query({})), ElementsAre("standard"));

    host.openParts = {StockResistor("", "open", 1)};
    database.Reset();
    EXPECT_THAT(NumbersOf(database.Query({})), ElementsAre("open"));
}

TEST(PartOrder, StartsAtItsKeyAndFollowsTheChain) {
    const PartRecord a{.value = 1, .seriesInductance = 2, .mtbf = 1, .partsPerPackage = 2};
    const PartRecord b{.value = 2, .seriesInductance = 2, .mtbf = 2, .partsPerPackage = 1};
    // A negative result puts a first. Starting at the voltage rating, which is equal, the
    // comparison moves on along the chain and favours b; partsPerPackage is the one field in which
    // a is greater. Starting at type, it meets no difference.
    EXPECT_LT(PartOrder(PartKind::Capacitor)(a, b), 0);
    EXPECT_GT(PartOrder(PartKind::Capacitor, &PartRecord::voltageRating)(a, b), 0);
    EXPECT_LT(PartOrder(PartKind::Capacitor, &PartRecord::mtbf)(a, b), 0);
    EXPECT_EQ(PartOrder(PartKind::Capacitor, &PartRecord::type)(a, b), 0);
}

TEST(PartOrder, OnlyCapacitorsAreDuplicatesRegardlessOfCase) {
    Parts capacitors = {
        {.manufacturer = "Acme"}, {.manufacturer = "ACME"}, {.manufacturer = "Acme"}};
    Parts inductors = capacitors;
    // The result is the number of parts removed. The three capacitors are one part, so two go;
    // among inductors ACME and Acme differ, and one goes.
    EXPECT_EQ(SortUniqueParts(PartKind::Capacitor, capacitors), 2u);
    EXPECT_EQ(SortUniqueParts(PartKind::Inductor, inductors), 1u);
    EXPECT_EQ(inductors.front().manufacturer, "ACME");
}

TEST(PartOrder, MergeReplacesByNameAndNamelessResistorsByValue) {
    Parts parts = {StockResistor("a", "x", 9), StockResistor("A", "X", 8),
                   StockResistor("", "x", 7), StockResistor("", "", 2), StockResistor("", "", 6)};
    // A/x replaces both a/x and A/X, and the later of its two new records wins. B/y at 2 ohms
    // displaces the resistor of 2 ohms without maker and number. The one with number "x" but no
    // maker has a name and stays. The result is sorted by value.
    MergeRecords(
        PartKind::Resistor, parts,
        Parts{StockResistor("A", "x", 4), StockResistor("B", "y", 2), StockResistor("A", "x", 5)});
    EXPECT_THAT(parts, ElementsAre(StockResistor("B", "y", 2), StockResistor("A", "x", 5),
                                   StockResistor("", "", 6), StockResistor("", "x", 7)));
}

TEST(BeadImpedance, FollowsTheEquivalentCircuit) {
    const BeadCircuit bead{1e-6, 0.1, 600, 1e-12};
    EXPECT_NEAR(BeadImpedanceAt100MHz(bead), 519.4, 0.05);
    // At resonance, 1 / sqrt(1e-6 * 1e-12) = 1e9 rad/s or 159.15 MHz, the coil and the capacitor
    // cancel and leave about the 600 ohms in parallel.
    EXPECT_THAT(BeadPeakImpedance(bead).impedance, Optional(DoubleNear(600, 0.05)));
    EXPECT_THAT(BeadPeakImpedance(bead).frequency, Optional(DoubleNear(159.15e6, 0.05e6)));
    // A circuit of zeros yields 0 and not a division by zero.
    EXPECT_EQ(BeadImpedanceAt100MHz({}), 0);
}

TEST(BeadImpedance, SeriesLossMovesThePeakOffTheResonance) {
    // With Q = sqrt(L/C)/R = 1 the peak lies at w0 * sqrt(sqrt(3) - 1).
    const BeadPeak peak = BeadPeakImpedance({1e-6, 1000, 0, 1e-12});
    EXPECT_THAT(peak.frequency,
                Optional(DoubleNear(159.1549e6 * std::sqrt(std::sqrt(3) - 1), 1e3)));
}

TEST(BeadImpedance, OneClimbTakesAHundredStepsAtMost) {
    // The peak lies at 1e9 rad/s; the turn downwards costs one of the hundred.
    const BeadCircuit bead{1e-6, 0.1, 600, 1e-12};
    // A hundred steps of 1 percent multiply the start by about 2.7, so this climb ends far below
    // the peak. The next one starts above it and gets 99 steps down.
    EXPECT_NEAR(ClimbToImpedancePeak(bead, 1e3, 0.01) / (1e3 * std::pow(1.01, 100)), 1, 1e-12);
    EXPECT_NEAR(ClimbToImpedancePeak(bead, 1e15, 0.01) / (1e15 / std::pow(1.01, 99)), 1, 1e-12);
    // About ten steps of 0.1 percent suffice here, and the climb ends within one step of the peak.
    EXPECT_NEAR(ClimbToImpedancePeak(bead, 0.99e9, 1e-3) / 1e9, 1, 1e-3);
}

TEST(BeadImpedance, BeadsWithoutAPeakSortLast) {
    Parts beads = {
        {.partNumber = "lossless", .value = 1e-6f, .parallelCapacitance = 1e-12f},
        {.partNumber = "flat", .value = 1e-6f, .parallelResistance = 100},
        {.partNumber = "tank",
         .value = 4e-6f,
         .parallelResistance = 600,
         .parallelCapacitance = 1e-12f},
    };
    // "lossless" has no finite peak impedance but does resonate, at 159 MHz; "flat" approaches 100
    // ohms without a resonance. Each therefore comes last in one of the orders, while "tank" has
    // 600 ohms at about 80 MHz.
    SortArray(beads, CompareBeadsByPeakImpedance);
    EXPECT_THAT(NumbersOf(beads), ElementsAre("flat", "tank", "lossless"));
    SortArray(beads, CompareBeadsByPeakFrequency);
    EXPECT_THAT(NumbersOf(beads), ElementsAre("tank", "lossless", "flat"));
}

}  // namespace
}  // namespace vorna

/// The stock part libraries as the build packs them into the installation, read as the component
/// dialogs read them.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "base/file.h"
#include "base/text.h"
#include "settings/installation_paths.h"
#include "tests/support/locations.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "text_and_parts/library/parts/stock_part_database.h"

namespace vorna {
namespace {

namespace fs = std::filesystem;

struct Library {
    PartKind kind;
    std::string_view extension;
    // Selects the member of the installation's paths that names this library's file, so that one
    // function can read every kind.
    fs::path StandardLibraryPaths::*path;
};

// The tests below pick entries by position (0 resistors, 1 capacitors, 2 inductors, 3 beads), so a
// new kind belongs at the end.
constexpr Library kLibraries[] = {
    {PartKind::Resistor, "res", &StandardLibraryPaths::resistor},
    {PartKind::Capacitor, "cap", &StandardLibraryPaths::capacitor},
    {PartKind::Inductor, "ind", &StandardLibraryPaths::inductor},
    {PartKind::FerriteBead, "bead", &StandardLibraryPaths::ferriteBead},
};

/// The file that the component dialogs search.
std::vector<PartRecord> Staged(const Library& library) {
    // The member access in library.path binds tighter than the .* operator, so the pointer is
    // fetched first and then applied to standard.
    return ReadPartLibrary(library.kind,
                           InstallationPaths::At(StageDirectory()).standard.*library.path);
}

// Counts the lines that are neither empty nor start with '#'. A heading in the table therefore
// needs the '#', or it counts as a part.
int TableRows(const Library& library) {
    const fs::path table =
        SourceDirectory() / "resources/parts" / fmt::format("standard.{}.tsv", library.extension);
    const std::string text = ReadFile(table);
    int rows = 0;
    for (const std::string_view line : SplitLines(text)) {
        rows += !line.empty() && !line.starts_with('#');
    }
    return rows;
}

TEST(StockParts, EachLibraryHoldsEveryRowOfItsTable) {
    for (const Library& library : kLibraries) {
        SCOPED_TRACE(library.extension);
        const std::vector<PartRecord> records = Staged(library);
        // A row that is dropped or doubled on its way into the packed library shows up as a
        // different count.
        EXPECT_EQ(static_cast<int>(records.size()), TableRows(library));
        for (const PartRecord& part : records) {
            EXPECT_GT(part.value, 0) << part.partNumber;
            EXPECT_FALSE(part.manufacturer.empty()) << part.partNumber;
        }
    }
}

/// Ratings and losses in the units that the dialogs expect: a tolerance is a fraction, a
/// capacitor's ESL some nanohenries, an inductor's own capacitance some picofarads.
TEST(StockParts, EveryPartHasPlausibleLossesAndRatings) {
    for (const PartRecord& r : Staged(kLibraries[0])) {
        // A 5 % part has to read 0.05; stored as 5, it would break the upper bound.
        EXPECT_THAT(r.tolerance, testing::AllOf(testing::Gt(0), testing::Le(0.1))) << r.partNumber;
        EXPECT_THAT(r.powerRating, testing::AllOf(testing::Gt(0), testing::Le(10))) << r.partNumber;
    }
    for (const PartRecord& c : Staged(kLibraries[1])) {
        EXPECT_THAT(c.seriesResistance, testing::AllOf(testing::Gt(0), testing::Lt(100)))
            << c.partNumber;
        // The value is in henries, so 1 nH reads 1e-9, and a bare 1 meant as nanohenries would
        // fail.
        EXPECT_THAT(c.seriesInductance, testing::AllOf(testing::Gt(0), testing::Lt(100e-9)))
            << c.partNumber;
        EXPECT_GT(c.voltageRating, 1) << c.partNumber;
    }
    for (const Library& library : {kLibraries[2], kLibraries[3]}) {
        for (const PartRecord& l : Staged(library)) {
            EXPECT_GT(l.seriesResistance, 0) << l.partNumber;
            EXPECT_THAT(l.parallelCapacitance, testing::AllOf(testing::Gt(0), testing::Lt(1e-9)))
                << l.partNumber;
            EXPECT_GT(l.currentRating, 0) << l.partNumber;
        }
    }
}

TEST(StockParts, ASearchFindsTheNearestValueOfTheSeries) {
    // The neighbours of 4.4 kilohms in the E24 series are 4.3 and 4.7, which lie 100 and 300 ohms
    // away, so 4.3 has to come first.
    PartQuery resistor{.nominal = 4.4e3};
    resistor.worst.tolerance = 0.01f;
    const std::vector<PartRecord> resistors =
        SelectParts(PartKind::Resistor, Staged(kLibraries[0]), resistor);
    // This has to stop the test, because front() of an empty vector is undefined.
    ASSERT_FALSE(resistors.empty());
    EXPECT_FLOAT_EQ(resistors.front().value, 4.3e3f);
    EXPECT_LE(resistors.front().tolerance, 0.01f);

    PartQuery capacitor{.nominal = 1e-6};
    // The worst acceptable value is a floor for a voltage rating, whereas for the tolerance above
    // it is a ceiling.
    capacitor.worst.voltageRating = 50;
    const std::vector<PartRecord> capacitors =
        SelectParts(PartKind::Capacitor, Staged(kLibraries[1]), capacitor);
    ASSERT_FALSE(capacitors.empty());
    EXPECT_FLOAT_EQ(capacitors.front().value, 1e-6f);
    EXPECT_GE(capacitors.front().voltageRating, 50);
}

}  // namespace
}  // namespace vorna

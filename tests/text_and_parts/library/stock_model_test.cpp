/*
 * Checks how .model cards become catalogue entries, and when a library reads its file again or
 * asks for another. The parsing cases pass card text straight in, while the library cases go
 * through files and a ScriptedLibraryHost that stands in for open windows and dialogs. The last
 * case sends the libraries of the source tree down the same path.
 */
#include <gmock/gmock.h>

#include <set>

#include "base/file.h"
#include "tests/support/locations.h"
#include "tests/support/scratch_directory.h"
#include "tests/text_and_parts/library/scripted_host.h"
#include "text_and_parts/library/models/stock_model_library.h"

namespace vorna {
namespace {

using enum StockModelKind;
using enum ModelPolarity;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

auto Named(const char* name) {
    return Field(&StockModel::name, name);
}

TEST(StockModel, ReadsCatalogueWordsWhereverTheyStand) {
    // The words may stand anywhere in the card, with blanks around "=" or on a continuation line.
    // 200m and 1k carry SPICE suffixes, and the underscore in the maker's name becomes a blank.
    const auto models = ParseStockModels(
        Diode,
        "* note\nR1 a b 1\n.MODEL D1 D(Iave = 200m Is=1n\n+Vpk=1k mfg=Two_Words type=zener)\n", {});
    ASSERT_THAT(models, ElementsAre(Named("D1")));
    EXPECT_EQ(models[0].currentRating, 0.2);
    EXPECT_EQ(models[0].voltageRating, 1000);
    EXPECT_EQ(models[0].manufacturer, "Two Words");
    EXPECT_EQ(models[0].type, "zener");
}

TEST(StockModel, TakesPolarityFromTheType) {
    // Neither the model's name nor its maker may decide, as notpnp with mfg=pnp shows. VDMOS does
    // not tell the polarity by itself: it is N unless pchan stands among the parameters.
    const std::tuple<StockModelKind, const char*, const char*> cases[] = {
        {Bipolar, ".model notpnp NPN(mfg=pnp)", "npn"},
        {Bipolar, ".model Q lpnp", "pnp"},
        {Bipolar, ".model Q ako:other PNP(Bf=50)", "pnp"},
        {Jfet, ".model pjf1 NJF", "njf"},
        {Jfet, ".model J PJF(Vto=-1)", "pjf"},
        {Mosfet, ".model M PMOS", "P-chan"},
        {Mosfet, ".model pchan VDMOS(Vto=1)", "N-chan"},
        {Mosfet, ".model M VDMOS(pchan Vto=-1)", "P-chan"},
        {Mosfet, ".model M D", ""},
    };
    for (const auto& [kind, card, name] : cases) {
        EXPECT_EQ(PolarityName(kind, ParseStockModels(kind, card, {}).at(0).polarity), name)
            << card;
    }
}

TEST(StockModelLibrary, RereadsWhenTheFilterChangesOrTheLibraryIsOpen) {
    const ScratchDirectory scratch;
    ScriptedLibraryHost host;
    StockModelLibrary library(Bipolar, {.bipolar = scratch.Write("a", ".model A NPN")}, host);
    EXPECT_THAT(library.List(N), ElementsAre(Named("A")));

    // The same filter as before returns the kept list, although the file has changed. Asking for P
    // reads the file, where c matches C, while b exists but is an NPN.
    scratch.Write("a", ".model B NPN\n.model C PNP");
    EXPECT_THAT(library.List(N), ElementsAre(Named("A")));
    EXPECT_TRUE(library.FindByName("c", P));
    EXPECT_FALSE(library.FindByName("b", P));

    scratch.Write("a", ".model D PNP");
    // The filter is still P, so the open library alone causes this rereading.
    host.modelLibraryOpen = true;
    EXPECT_THAT(library.List(P), ElementsAre(Named("D")));
}

TEST(StockModelLibrary, AsksUntilAFileHasModelsAndKeepsThatFile) {
    const ScratchDirectory scratch;
    ScriptedLibraryHost host;
    StockModelLibrary library(Jfet, {.jfet = scratch / "missing"}, host);
    EXPECT_THAT(library.List(P), IsEmpty());

    host.choices = {scratch.Write("n", ".model A NJF"),
                    scratch.Write("both", ".model B NJF\n.model C PJF")};
    // The first file has models but none for P, so the host is asked again. With the cancelled
    // request above that makes three dialogs; the list for N comes from the chosen file without a
    // fourth.
    EXPECT_THAT(library.List(P), ElementsAre(Named("C")));
    EXPECT_THAT(library.List(N), ElementsAre(Named("B")));
    EXPECT_EQ(host.dialogTitles, std::vector<std::string>(3, "Select JFET Transistor DataBase"));
}

TEST(StockModelLibrary, TheShippedLibrariesFillEveryDialog) {
    const StandardLibraryPaths paths = InstallationPaths::At(SourceDirectory()).standard;
    ScriptedLibraryHost host;
    for (const StockModelKind kind : {Bipolar, Diode, Jfet, Mosfet}) {
        StockModelLibrary library(kind, paths, host);
        // A set, so that a model listed for both polarities counts once.
        std::set<std::string> listed;
        for (const ModelPolarity polarity : {N, P}) {
            for (const StockModel& model : library.List(polarity)) {
                EXPECT_NE(model.manufacturer, "") << model.name;
                EXPECT_EQ(model.voltageRating > 0, kind != Jfet) << model.name;
                EXPECT_EQ(model.type.empty(), kind != Diode) << model.name;
                listed.insert(model.name);
            }
        }
        // No model of the file is left out of every list.
        const std::string file = ReadFile(paths.*StockModelFileType(kind).standardPath);
        // The sizes agree only if each card has a name of its own and appears for N or P.
        EXPECT_EQ(listed.size(), ParseStockModels(kind, file, {}).size());
    }
    EXPECT_THAT(host.dialogTitles, IsEmpty());
}

}  // namespace
}  // namespace vorna

/*
 * Checks how names on a sheet are turned into files and loaded symbols, and how a project changes
 * that search. Tests write small files into the temporary design and installation trees, then look
 * them up through the shared context or load a project from ini text, stored settings and
 * environment variables. The mode in the settings decides which project source is used, so it has
 * to be set before loading. Names are matched without regard to case throughout, which is why the
 * spellings of files and queries differ on purpose.
 */
#include "base/path.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/project_file.h"
#include "schematic/model/library/symbol_loader.h"
#include "tests/schematic/support/model_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using SymbolLibrary = ModelTest;

TEST_F(SymbolLibrary, NearerPlacesWinTheSearch) {
    project.projectLibraryDirs = {design / "project"};
    project.symbolLibraryDirs = {design / "symbols"};
    // Listed from nearest to farthest: the sheet's own directory, project libraries, symbol
    // libraries, the installed symbols and finally their subfolders.
    const fs::path places[] = {design.Write("AMP.asy", ""), design.Write("project/amp.sym", ""),
                               design.Write("symbols/amp.asy", ""), AddSymbol("amp", ""),
                               AddSymbol("Deep/er/Amp", "")};
    for (const fs::path& place : places) {
        // The query's directory and extension don't count, so amp.sym is found as well. Removing
        // each hit uncovers the next place, which makes the order of the array the order under
        // test.
        EXPECT_EQ(FindSymbolFile("C:\\gone\\amp.ASY", design.Path(), context), place);
        fs::remove(place);
    }
    EXPECT_EQ(FindSymbolFile("amp", design.Path(), context), std::nullopt);
}

TEST_F(SymbolLibrary, OfTwoFormsTheNewerWinsAndTheBinaryOnATie) {
    const fs::path text = design.Write("block.asc", "");
    const fs::path binary = design.Write("block.sch", "");
    // The times are set by hand because two writes in a row need not give equal stamps. Two
    // seconds then make the text form clearly newer.
    fs::last_write_time(text, fs::last_write_time(binary));
    EXPECT_EQ(FindBlockSchematic("block", design.Path(), context), binary);
    fs::last_write_time(text, fs::last_write_time(binary) + std::chrono::seconds(2));
    EXPECT_EQ(FindBlockSchematic("block", design.Path(), context), text);
}

TEST_F(SymbolLibrary, SheetsShareOneEntryThatIsReloadedInPlace) {
    const Sheet first = Read("SYMBOL Misc\\\\TR 0 0 R0");
    const SymbolInstance& instance = first.instances[0];
    EXPECT_EQ(instance.symbolName, "TR");
    // Compares pointers: both sheets refer to the same library entry, although one names a folder
    // and uses capitals.
    EXPECT_EQ(instance.symbol, Read("SYMBOL tr 0 0 R0").instances[0].symbol);
    EXPECT_EQ(InstanceAttributeText(instance, AttributeId::Type), "tr");

    AddSymbol("tr", "PIN 0 0 NONE 0\nPIN 0 1 NONE 0\nPIN 0 2 NONE 0");
    // The directory is ignored and the name alone selects the entry. The entry is refilled rather
    // than replaced, so the pointer held by the older sheet stays valid and sees three pins.
    ReloadSymbolsNamedLike("elsewhere/TR.asy", context);
    EXPECT_EQ(instance.symbol->pins.size(), 3u);
    // The instance was read while its symbol had fewer pins, so asking for the net of a newer pin
    // must give an empty name and not read past the stored nets.
    EXPECT_EQ(instance.PinNet(2), "");
}

TEST_F(SymbolLibrary, TheBrowserListsFoldersFirst) {
    AddSymbol("Opto/LED", "");
    AddSymbol(".hidden/x", "");
    // The link leads back to the symbol directory. It is listed as a folder but not entered, as
    // following it would never end.
    fs::create_directory_symlink(paths.symbolDirectory, paths.symbolDirectory / "Opto/up");
    EXPECT_THAT(symbols.ListSymbolBrowserEntries(),
                ElementsAre("[Opto\\up]", "[Opto]", "jumper", "Opto\\LED", "tr", "tv"));
    EXPECT_EQ(SymbolNameForFile((paths.symbolDirectory / "Opto/LED").native(), symbols),
              "Opto\\LED");
    EXPECT_EQ(SymbolNameForFile("/home/a/LED", symbols), "LED");
}

TEST_F(SymbolLibrary, InAProjectASubcircuitSymbolWithASchematicIsABlock) {
    design.Write("amp.asy", "SYMATTR Prefix X\nPIN 0 0 NONE 0\nPINATTR SpiceOrder 7");
    design.Write("amp.asc", "");
    settings.modes.project = ProjectMode::Drx;
    const SymbolDef* symbol = FindSymbol("amp", design.Path(), context);
    // Finding amp.asc beside the symbol clears the prefix X, and the pin order 7 from the file is
    // renumbered to 1.
    EXPECT_EQ(SymbolPrefix(*symbol), "");
    EXPECT_EQ(symbol->pins[0].spiceOrder, 1);
}

TEST_F(SymbolLibrary, OnlyTopLevelSubcircuitsAreListed) {
    // The name of the first subcircuit stands on a continuation line. The nested one is skipped,
    // and the last is listed even without its .ends.
    installation.Write("lib/sub/A.sub",
                       ".SUBCKT\n+ one a\n.subckt in\n.ends\n.ends\n .subckt two\n");
    EXPECT_THAT(ListSubcktNames(FindSubcircuitFile("a.sub", {}, context).value(), context),
                ElementsAre("one", "two"));
}

TEST_F(SymbolLibrary, AProjectFileGivesDirectoriesNetsAndConstants) {
    // Must be set before the text is read, since $DRX_ROOT is expanded in the library paths.
    setenv("DRX_ROOT", design.Path().c_str(), 1);
    fs::create_directories(design / "cells");
    fs::create_directories(design / "models");
    const std::string ini =
        "; a project\r\n[Controls]\r\n  GlobalNets = VCC nVEE sCLK\r\n"
        "[ProjectLibraries]\r\n$DRX_ROOT\\cells = Y\r\n" +
        (design / "models").string() + " = N\r\n" + (design / "none").string() +
        "\r\n[ModelLibraries]\r\n" + (design / "models").string() +
        "==\r\n[GlobalConstants]\r\nGAIN = 3, 2.5\r\nshrink=1,0.9\r\nEMPTY = 4,\r\n"
        "= 5, x\r\n* GONE = 6, x\r\n[Other]\r\nGlobalNets = OTHER\r\n";
    ReadProjectIni(ini, ProjectMode::Drx, project);
    // Of the three entries, models is switched off by N and none is not an existing directory. A
    // directory without any value would count as switched on.
    EXPECT_THAT(project.projectLibraryDirs, ElementsAre(design / "cells"));
    EXPECT_THAT(project.modelLibraryDirs, ElementsAre(design / "models"));
    // The n of nVEE is taken off and becomes the kind of the net, while the s of sCLK stays part
    // of the name.
    EXPECT_EQ(project.FormatGlobalNetList(), "VCC VEE sCLK");
    EXPECT_EQ(project.GlobalNetKind("vee"), 'n');
    EXPECT_EQ(project.GlobalNetKind("VCC"), ' ');
    EXPECT_EQ(project.GlobalNetKind("$g_clk"), ' ');
    // A null character means that the net is not global: the GlobalNets line under [Other] doesn't
    // count.
    EXPECT_EQ(project.GlobalNetKind("OTHER"), '\0');
    EXPECT_EQ(project.GlobalConstantById(3), "2.5");
    EXPECT_EQ(project.GlobalConstantByName("SHRINK"), "0.9");
    // GAIN and shrink remain. Entries with no value, with no name or behind an asterisk are
    // dropped.
    EXPECT_EQ(project.globalConstants.size(), 2);

    ProjectEnvironment dorvane;
    ASSERT_TRUE(LoadProjectFile(design.Write("p.ini", "[Controls]\nGlobalNets VDD\n"),
                                ProjectMode::Dorvane, dorvane));
    // This mode adds VCC by itself, with kind n, and accepts a GlobalNets line without an equals
    // sign.
    EXPECT_EQ(dorvane.FormatGlobalNetList(), "VDD VCC");
    EXPECT_EQ(dorvane.GlobalNetKind("VCC"), 'n');
    EXPECT_FALSE(LoadProjectFile(design / "gone.ini", ProjectMode::Dorvane, dorvane));
    // A failed load leaves the nets read before untouched.
    EXPECT_EQ(dorvane.globalNets.size(), 2);
    unsetenv("DRX_ROOT");
}

TEST_F(SymbolLibrary, TheStartupProjectFollowsTheMode) {
    const fs::path ini = design.Write("job/p.ini", "[GlobalConstants]\nshrink = 1, 0.8\n");
    settings.stored.Set(R"(Software\QJX\Dorvane\ActiveProject)", "ProjectIniFile", ini.string());
    // The stored path alone has no effect; a project is loaded once the mode asks for one.
    EXPECT_TRUE(LoadStartupProject(settings).environment.globalConstants.empty());
    settings.modes.project = ProjectMode::Dorvane;
    const StartupProject dorvane = LoadStartupProject(settings);
    EXPECT_EQ(dorvane.file, ini);
    EXPECT_EQ(dorvane.environment.GlobalConstantByName("shrink"), "0.8");
    EXPECT_EQ(dorvane.environment.groundNames, GroundNames::Gnd);
    settings.stored.Set(R"(Software\QJX\Dorvane\ActiveProject)", "XGNDXto0", "1");
    EXPECT_EQ(LoadStartupProject(settings).environment.groundNames, GroundNames::ContainingGnd);

    settings.modes.project = ProjectMode::Drx;
    design.Write("DATA/drx.ini", "[Controls]\nGlobalNets VSS\n");
    design.Write("tmp/BINARY.INI", "");
    setenv("DRX_ROOT", design.Path().c_str(), 1);
    setenv("TEMP", (design / "tmp").c_str(), 1);
    const StartupProject drx = LoadStartupProject(settings);
    // In this mode the ini below DRX_ROOT is read instead. The path still stored for the other
    // mode is ignored, so no project file is reported.
    EXPECT_TRUE(drx.file.empty());
    EXPECT_EQ(drx.environment.drxRoot, design.Path());
    EXPECT_EQ(drx.environment.drxTempDirectory, design / "tmp");
    EXPECT_EQ(drx.environment.FormatGlobalNetList(), "VSS");
    unsetenv("DRX_ROOT");
    unsetenv("TEMP");
}

TEST_F(SymbolLibrary, StartUpSaysWhatItFoundOfTheProject) {
    settings.modes.project = ProjectMode::Dorvane;
    EXPECT_EQ(StartupProjectNotice(LoadStartupProject(settings), ProjectMode::Dorvane, false),
              "You will need to open a project in Dorvane\nbefore being able to open it in "
              "Wendril.");
    const fs::path ini = design.Write("job/p.ini", "");
    settings.stored.Set(R"(Software\QJX\Dorvane\ActiveProject)", "ProjectIniFile", ini.string());
    // An empty project file is enough to silence the notice, even with the last argument true.
    EXPECT_EQ(StartupProjectNotice(LoadStartupProject(settings), ProjectMode::Dorvane, true), "");

    settings.modes.project = ProjectMode::Drx;
    fs::create_directories(design / "parts");
    fs::create_directories(design / "symbols");
    fs::create_directories(design / "more");
    design.Write("DATA/DRX.INI", "[ProjectLibraries]\n" + (design / "parts").string() + "\n" +
                                     (design / "gone").string() + "\n[SymbolLibraries]\n" +
                                     (design / "symbols").string() + "\n" +
                                     (design / "more").string() + "\n");
    setenv("DRX_ROOT", design.Path().c_str(), 1);
    const StartupProject drx = LoadStartupProject(settings);
    EXPECT_EQ(StartupProjectNotice(drx, ProjectMode::Drx, false), "");
    // The missing directory gone is not counted, which leaves one project library. With the last
    // argument false the same project gave no notice.
    EXPECT_EQ(
        StartupProjectNotice(drx, ProjectMode::Drx, true),
        "DRX_ROOT: " + design.Path().string() + "\nProject libraries: 1\nSymbol libraries: 2");
    unsetenv("DRX_ROOT");
}

}  // namespace
}  // namespace vorna

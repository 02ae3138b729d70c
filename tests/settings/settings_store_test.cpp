/*
 * Checks how settings travel between memory and an ini file, and how an installation directory is
 * turned into library paths. Most settings tests write a small file, load it, save it and examine
 * the text that results, so that reading and writing are tested together. Each test has its own
 * scratch directory, which starts without an ini file.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "settings/installation_paths.h"
#include "tests/support/scratch_directory.h"

namespace vorna {
namespace {

class SettingsStoreTest : public testing::Test {
protected:
    ProfileSettings Load(std::string_view text) {
        directory.Write("vorna.ini", text);
        return store.Load();
    }

    // Parses what is on disk after the save, so the expectations concern the stored form and not
    // the values in memory.
    IniFile Saved(const ProfileSettings& settings) {
        EXPECT_TRUE(store.Save(settings));
        return IniFile::Parse(directory.Read("vorna.ini"));
    }

    ScratchDirectory directory;
    // Takes its path from directory, which therefore has to be declared first.
    SettingsStore store{directory / "vorna.ini"};
};

TEST_F(SettingsStoreTest, FirstStartWritesTheDefaults) {
    // Nothing has been written yet, so Load has to supply the defaults by itself.
    const IniFile ini = Saved(store.Load());
    const struct {
        const char* section;
        const char* key;
        // An empty value means that the key must be absent, which is different from being present
        // with no text.
        std::optional<std::string> value;
    } cases[] = {
        {"Options", "IntegrationMethod", "modtrap"},
        {"Options", "AutoDeleteNetFiles", "2"},
        {"Options", "FastAccessRAM", "0.4"},
        {"Options", "LastFileTypeOpened", "-1"},
        {"Options", "WindowSize", "0 0 0 0"},
        {"Options", "DefaultPCBnetlistFormat", std::nullopt},
        {"Options", "NetlistFont", std::nullopt},
        {"Options", "TempFileDirectory", std::nullopt},
        {"Colors", "NetlistDotcmdTextColor", "16711680"},
        {"Colors", "WaveColor4", "255"},
        {"Colors", "SchematicColor12", "12632256"},
        {"SchKeyBoardShortCut", "Reset_T_0", "0 )"},
        {"SchKeyBoardShortCut", "Unconn_Pin_Marks", "U"},
        {"RawKeyBoardShortCut", "Annotation_Line_Style/Color", "(none)"},
        {"Recent File List", "File1", std::nullopt},
    };
    for (const auto& [section, key, value] : cases) EXPECT_EQ(ini.Get(section, key), value) << key;
}

// Numbers are pulled into range, as with 2 becoming 0.9 and -4 becoming 1, and an even pen width
// moves up to an odd one. Switches are compared in exact case, so "On" counts as off, whereas the
// name of an integration method may be in capitals. An out-of-range AutoDeleteNetFiles becomes 0
// and not its default of 2.
TEST_F(SettingsStoreTest, OddValuesComeBackInTheirProperForm) {
    const struct {
        std::string key;
        std::string read;
        std::optional<std::string> written;
    } cases[] = {
        {"grid", "On", "off"},
        {"grid", "on", "on"},
        {"ShowSchematicGrid", "TRUE", "false"},
        {"PenWidth", "2", "3"},
        {"PenWidth", "-4", "1"},
        {"FastAccessRAM", "2", "0.9"},
        {"FastAccessRAM", ".05", "0.1"},
        {"FastAccessRAM", "nan", "0.1"},
        {"IntegrationMethod", "TRAP", "trap"},
        {"IntegrationMethod", "euler", "modtrap"},
        {"WindowSize", "1 2 3", "0 0 0 0"},
        {"WindowSize", "-5 800 7 600", "-5 800 7 600"},
        {"AutoDeleteNetFiles", "7", "0"},
        {"Tabstopwidth", "8 columns", "8"},
        {"TempFileDirectory", "/no/such/directory", std::nullopt},
    };
    for (const auto& [key, read, written] : cases) {
        // The section is in lower case here and is looked up as "Options", so its name has to
        // match regardless of case. The CRLF endings must not stick to the values either.
        const ProfileSettings settings = Load("[options]\r\n" + key + " = " + read + "\r\n");
        EXPECT_EQ(Saved(settings).Get("Options", key), written) << key << '=' << read;
    }
}

TEST_F(SettingsStoreTest, ChangesSurviveARestart) {
    ProfileSettings settings;
    settings.colors.schematic[SchematicColor::Wire] = {1, 2, 3};
    // The characters ; and = have a meaning of their own in an ini file, so these shortcuts, and
    // the path with = further down, would be cut short by a careless reader.
    settings.shortcuts[SchematicAction::DrawArc] = ParseShortcutText("; :");
    settings.shortcuts[NetlistAction::Pause] = ParseShortcutText("Ctrl+= +");
    // A single cleared shortcut has to stay cleared after loading and must not return to its
    // default.
    settings.shortcuts[SymbolAction::PlacePin] = {};
    settings.recentFiles = {"/a b/x=1.asc", "/c.cir"};
    settings.internet.proxyPassword = "hunter2";
    ASSERT_TRUE(store.Save(settings));

    const ProfileSettings loaded = store.Load();
    EXPECT_EQ(loaded.colors, settings.colors);
    EXPECT_EQ(loaded.shortcuts, settings.shortcuts);
    EXPECT_EQ(loaded.recentFiles, settings.recentFiles);
    // Shows that the password does not appear in the file as typed; the form in which it may be
    // stored is left open.
    EXPECT_EQ(directory.Read("vorna.ini").find("hunter2"), std::string::npos);
}

// Clearing the whole table is treated differently from clearing one entry: the save then writes
// the defaults again.
TEST_F(SettingsStoreTest, RemovingEveryShortcutRestoresTheDefaults) {
    ProfileSettings settings;
    for (const ShortcutRow& row : ShortcutRows()) settings.shortcuts[row.action] = {};
    EXPECT_EQ(Saved(settings).Get("SchKeyBoardShortCut", "Place_Component"), "F2");
}

// Plays two program instances on one file. The first loaded its settings before the second wrote
// the time stamp, so saving the first must not put its older stamp back.
TEST_F(SettingsStoreTest, SavingKeepsForeignKeysAndAnotherInstancesTimeStamp) {
    const ProfileSettings first = Load("; mine\n[Other]\nDir=/x\n[Options]\nUpdateServer1=a\n");
    EXPECT_EQ(first.stored.Get("Other", "Dir"), "/x");
    ProfileSettings second = store.Load();
    // The value exceeds 32 bits, so a narrower type anywhere on the way would change it.
    ASSERT_TRUE(store.WriteUpdateStamp(second, UpdateStamp::LastQuery, 5'000'000'000));

    EXPECT_EQ(Saved(first).Get("Other", "Dir"), "/x");
    EXPECT_TRUE(directory.Read("vorna.ini").starts_with("; mine\n"));
    EXPECT_EQ(store.Load().UpdateServer(), "a");
    EXPECT_EQ(store.Load().update.lastQueryTime, 5'000'000'000);
}

TEST_F(SettingsStoreTest, AFailedSaveIsReported) {
    // The parent of this path is a plain file, so the save fails whatever rights the user running
    // the test has.
    const SettingsStore belowAFile(directory.Write("file", "") / "vorna.ini");
    EXPECT_FALSE(belowAFile.Save({}));
}

// At first there is no lib, and symbols fall back to the root. Once lib/sub exists, subcircuits
// use it, symbols fall back to lib, and components stay with the cmp in the root. The stock file
// is named below lib/cmp even though that folder does not exist.
TEST(InstallationPaths, LibraryDirectoriesFallBackButStockLibrariesDoNot) {
    const ScratchDirectory directory;
    directory.Write("cmp/x", "");
    EXPECT_EQ(InstallationPaths::At(directory.Path()).symbolDirectory, directory.Path());

    directory.Write("lib/sub/x", "");
    const InstallationPaths paths = InstallationPaths::At(directory.Path());
    EXPECT_EQ(paths.componentDirectory, directory / "cmp");
    EXPECT_EQ(paths.subcircuitDirectory, directory / "lib/sub");
    EXPECT_EQ(paths.symbolDirectory, directory / "lib");
    EXPECT_EQ(paths.standard.ferriteBead, directory / "lib/cmp/standard.bead");
}

}  // namespace
}  // namespace vorna

/*
 * Checks how a downloaded standard library is merged into the user's own, first as bare model text
 * and then as files holding text or binary part records. The fixture's Merge writes the download
 * to a scratch file and passes it on with the target. The file tests also check the backup beside
 * the target, and that a refused merge leaves the target as it was.
 */
#include "text_and_parts/library/merge/library_merge.h"

#include <gmock/gmock.h>

#include "base/library_cipher.h"
#include "base/path.h"
#include "base/text.h"
#include "tests/support/scratch_directory.h"
#include "tests/text_and_parts/library/sample_parts.h"
#include "text_and_parts/library/merge/model_text_merge.h"
#include "text_and_parts/library/parts/part_archive.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

TEST(ModelTextMerge, ReplacesInPlaceAppendsAndKeepsTheUsersOtherText) {
    const std::string user =
        "* mine\n.model A D(Is=1\n+ N=2)\n.model a D(twin)\n"
        ".subckt s 1 2\n.model B D(local)\n.ends\n"
        ".model B D(old)\n.model C D ; measured\n+ Rs=1\n* the end";
    const std::string download = "* theirs\n.model b D(new)\n.model D D(first)\n.model D D(second)";
    const std::string merged = MergeModelText(user, download);

    // Names match regardless of case: the user's second A goes, and b takes the place of B, while
    // the B inside .subckt is local and stays. Of the download's two D cards the last wins. A
    // continuation is joined to its card, except after "; measured", where it would become part of
    // the comment.
    EXPECT_THAT(SplitLines(merged),
                ElementsAre(testing::StartsWith("* "), "*", "", "* mine", ".model A D(Is=1 N=2)",
                            ".subckt s 1 2", ".model B D(local)", ".ends", ".model b D(new)",
                            ".model C D ; measured", "+ Rs=1", "* the end", ".model D D(second)"));
    EXPECT_EQ(merged, WithCrLf(merged));
    // A repeated merge adds neither a second header nor a second D.
    EXPECT_EQ(MergeModelText(merged, download), merged);
}

class LibraryMerge : public testing::Test {
protected:
    bool Merge(const fs::path& target, std::string_view download) {
        return MergeStockLibrary(target, scratch.Write("download", download), paths);
    }

    // Declared before paths, whose initialisers use it.
    ScratchDirectory scratch;
    StandardLibraryPaths paths{.diode = scratch / "standard.dio",
                               .resistor = scratch / "standard.res"};
    std::string resistors =
        EncodePartArchive(PartKind::Resistor, Parts{StockResistor("A", "new", 1)});
};

TEST_F(LibraryMerge, InstallsTheDownloadAsItIsWhenTheUserHasNoLibrary) {
    // Without a library to merge into, the bytes go in unchanged, with neither the header nor CRLF
    // line ends.
    EXPECT_TRUE(Merge(paths.diode, "* fresh\n"));
    EXPECT_EQ(ReadFile(paths.diode), "* fresh\n");
    EXPECT_FALSE(FileExists(scratch / "standard.dio.bak"));
}

TEST_F(LibraryMerge, BacksUpAndMergesEvenAWriteProtectedLibrary) {
    SaveFile(paths.diode, ".model A D\n");
    fs::permissions(paths.diode, fs::perms::owner_read);
    EXPECT_TRUE(Merge(paths.diode, ".model B D\n"));
    // EndsWith passes over the header on top. The backup, by contrast, keeps the old bytes with
    // their bare line feed.
    EXPECT_THAT(ReadFile(paths.diode), EndsWith(".model A D\r\n.model B D\r\n"));
    EXPECT_EQ(scratch.Read("standard.dio.bak"), ".model A D\n");

    SavePartLibrary(PartKind::Resistor, Parts{StockResistor("B", "mine", 2)}, paths.resistor);
    EXPECT_TRUE(Merge(paths.resistor, resistors));
    EXPECT_THAT(NumbersOf(ReadPartLibrary(PartKind::Resistor, paths.resistor)),
                ElementsAre("new", "mine"));
}

TEST_F(LibraryMerge, ChangesNothingWhenEitherFileIsUnreadable) {
    // Enciphered text counts as unreadable here, in the user's file as well as in the download.
    const std::string enciphered = EncipherLibraryText(".model A D\n", "key");
    const std::tuple<fs::path, std::string, std::string> cases[] = {
        {paths.diode, enciphered, ".model B D\n"},
        {paths.diode, ".model B D\n", enciphered},
        {paths.resistor, "junk", resistors},
        {paths.resistor, resistors, "junk"},
    };
    for (const auto& [path, user, download] : cases) {
        SaveFile(path, user);
        EXPECT_FALSE(Merge(path, download));
        EXPECT_EQ(ReadFile(path), user);
        EXPECT_FALSE(FileExists(path.string() + ".bak"));
    }
}

TEST_F(LibraryMerge, ReportsABackupThatCannotBeMade) {
    SaveFile(paths.diode, ".model A D\n");
    // A directory that already bears the backup's name makes the copy fail.
    fs::create_directory(scratch / "standard.dio.bak");
    EXPECT_THAT(
        [&] { BackupLibraryFile(paths.diode, {}); },
        testing::ThrowsMessage<LibraryBackupError>(EndsWith(".bak\n\nRelease sync aborted.")));
}

}  // namespace
}  // namespace vorna

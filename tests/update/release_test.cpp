/*
 * Checks the release format from both ends: the checksums of single files against fixed values,
 * and whole releases generated in a scratch directory and read back from release.log. The fixed
 * values pin down the format, so a change that alters them makes new releases disagree with
 * updaters that already exist.
 */
#include <gmock/gmock.h>

#include "base/library_cipher.h"
#include "base/path.h"
#include "tests/support/scratch_directory.h"
#include "update/release/release_generator.h"
#include "update/release/release_log.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

std::string TwoBlocks() {
    std::string bytes;
    // The pattern repeats after 251 bytes, a prime, so blocks whose size is a power of two don't
    // all start alike.
    for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i % 251);
    return bytes;
}

TEST(Release, ChecksumsFollowTheFormat) {
    EXPECT_EQ(ChecksumFile("\xF0"),
              (FileChecksums{1, 0x46000000, 0x0000000F, 0x000001E0, 0x6FBF1D91}));
    // The last value is the CRC-32, for which CBF43926 is the well-known result of these nine
    // digits.
    EXPECT_EQ(ChecksumFile("123456789"),
              (FileChecksums{9, 0xCCB50459, 0x0C080C31, 0x0000DFA2, 0xCBF43926}));
    EXPECT_EQ(ChecksumFile(TwoBlocks()),
              (FileChecksums{10000, 0xFC4898BD, 0x4C016728, 0xF32E5E51, 0xA5BB3071}));
    // One whole word and a trailing byte, which counts with its sign.
    EXPECT_EQ(ChecksumFile("\x01\x02\x03\x04\x80"),
              (FileChecksums{5, 0x9050A300, 0x0407057B, 0x00001062, 0xDAD9EE5B}));
}

TEST(Release, AnEncipheredLibraryCountsAsItsPlainTextInOneBlock) {
    const std::string key = "library key";
    const std::string enciphered = EncipherLibraryText(TwoBlocks(), key);
    // The last two sums are those of the 10000 plain bytes in the test above. The first two differ
    // because the text is summed as one block, and the size is 28 more than that of the plain
    // text.
    const FileChecksums plainText{10028, 0x907E3F78, 0x2C002C28, 0xF32E5E51, 0xA5BB3071};
    EXPECT_EQ(ChecksumReleaseFile(".\\lib\\sub\\x.sub", enciphered, key), plainText);
    EXPECT_EQ(ChecksumReleaseFile(".\\X.SUB", EncipherLibraryText(TwoBlocks(), key), key),
              plainText);

    // Another extension, another key or a text that isn't enciphered each fall back to the
    // checksums of the bytes as they are.
    EXPECT_EQ(ChecksumReleaseFile(".\\x.lib", enciphered, key), ChecksumFile(enciphered));
    EXPECT_EQ(ChecksumReleaseFile(".\\x.sub", enciphered, "other key"), ChecksumFile(enciphered));
    EXPECT_EQ(ChecksumReleaseFile(".\\x.sub", TwoBlocks(), key), ChecksumFile(TwoBlocks()));
}

TEST(Release, ListsWhatIsReleasedAndCompressesWhatIsLarge) {
    const ScratchDirectory root;
    root.Write("lib/two words.asy", "123456789");
    root.Write("small", std::string(1024, 'x'));
    root.Write("large", std::string(1025, 'x'));
    // Each name left out contains "skip" in some case, so a single pattern can show that none is
    // listed.
    for (const char* name : {"skip.raw", "SKIP.GZ", ".skip/file"}) root.Write(name, "x");
    root.Write("skip-empty", "");
    UpdateListener silent;
    GenerateRelease(root.Path(), {}, {}, silent);

    const std::string list = root.Read("release.log");
    EXPECT_THAT(list, HasSubstr("        9         0 CCB50459 0C080C31 0000DFA2 CBF43926     0 "
                                ".\\lib\\two words.asy\r\n"));
    EXPECT_THAT(list, Not(testing::ContainsRegex("skip|SKIP")));
    EXPECT_TRUE(FileExists(root / "large.gz"));
    EXPECT_FALSE(FileExists(root / "small.gz"));
    EXPECT_EQ(ReadReleaseLog(list).value().at(1).path, ".\\lib\\two words.asy");
    // Cuts off the last line's end and two letters of its path. A damaged line makes the whole log
    // unreadable, not just that entry.
    EXPECT_FALSE(ReadReleaseLog(list.substr(0, list.size() - 4)));
    EXPECT_FALSE(ReadReleaseLog(list + "12 0 nonsense\r\n"));
}

TEST(Release, AFileThatCannotBeCompressedIsNamedAndServedWhole) {
    const ScratchDirectory root;
    root.Write("large", std::string(2000, 'x'));
    // A directory of that name keeps the compressed file from being written. The release must
    // still be finished, with a compressed size of 0 for the file.
    fs::create_directory(root / "large.gz");
    struct : UpdateListener {
        void ShowMessage(const std::string& text) override { messages.push_back(text); }
        std::vector<std::string> messages;
    } listener;
    GenerateRelease(root.Path(), {}, {}, listener);

    EXPECT_THAT(listener.messages,
                testing::ElementsAre("Trouble compressing files for web update utility: Could not "
                                     "open compression output file: \"" +
                                     (root / "large.gz").native() + "\""));
    EXPECT_EQ(ReadReleaseLog(root.Read("release.log")).value().at(0).compressedSize, 0u);
}

}  // namespace
}  // namespace vorna

/*
 * Tests path handling, saving, compression and library encryption, using real files in scratch
 * directories where the disk matters. Failure is provoked as well as success: a write is cut off
 * by a resource limit, a file is made read-only, packed data loses its last byte and a wrong key
 * is given. Afterwards the tests look at what the disk holds or whether a result came back.
 */
#include "base/file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "base/gzip.h"
#include "base/library_cipher.h"
#include "base/path.h"
#include "tests/support/scratch_directory.h"

namespace vorna {
namespace {

TEST(Paths, ExtensionsAreCutWithinTheFileName) {
    // The dot in the directory "a.b" starts no extension, so one is appended; in the next case
    // just the last, ".cir", is exchanged.
    EXPECT_EQ(WithExtension("/a.b/deck", ".raw"), "/a.b/deck.raw");
    EXPECT_EQ(WithExtension("/a.b/deck.v2.cir", ".raw"), "/a.b/deck.v2.raw");
}

TEST(Paths, AreJoinedBelowTheDirectory) {
    const struct {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"lib", "sym\\amp", "lib/sym/amp.asy"},
        {"lib", "/sym/amp", "lib/sym/amp.asy"},
        {"lib", ".\\sym\\amp", "lib/sym/amp.asy"},
        {"/lib/", "//amp", "/lib/amp.asy"},
        // With no directory the name is kept as written, so an absolute one stays absolute.
        {"", "/sym/amp", "/sym/amp.asy"},
        {"", "./amp", "./amp.asy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.directory, c.name, ".asy"), fs::path(c.joined)) << c.name;
    }
}

TEST(Paths, AreFoundWithEitherSlashAndInAnyCase) {
    const ScratchDirectory scratch;
    const fs::path file = scratch.Write("Sym/Opamps/Amp.asy", "");
    EXPECT_EQ(FindFile(JoinPath(scratch.Path(), ".\\sym\\OPAMPS\\amp", ".asy")), file);
    // The name matches a directory in all but case, yet the search finds files alone.
    EXPECT_EQ(FindFile(scratch / "sym/opamps"), std::nullopt);
    EXPECT_TRUE(IsInside(file, scratch.Path()));
    // As plain text this path begins with the scratch directory, but the two ".." lead out of it,
    // so comparing prefixes would give the wrong answer.
    EXPECT_FALSE(IsInside(scratch / "Sym/../../x", scratch.Path()));
}

TEST(SaveFile, AFailedWriteLeavesTheOldFileWhole) {
    const ScratchDirectory scratch;
    const fs::path file = scratch.Write("design.asc", "old");
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Lowering the soft limit alone lets the process raise it again afterwards; a lowered hard
    // limit could not be undone without privileges.
    const rlimit tiny{.rlim_cur = 10, .rlim_max = usual.rlim_max};
    // By default this signal ends the process when a write passes the limit. Ignored, it turns
    // into an ordinary write error, which SaveFile reports as FileError.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool refused = false;
    try {
        SaveFile(file, std::string(100, 'x'));
    } catch (const FileError&) {
        refused = true;
    }
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_TRUE(refused);
    EXPECT_EQ(ReadFile(file), "old");
    // A single entry means that the failed save left no partial or temporary file beside the
    // design.
    EXPECT_EQ(ListDirectory(scratch.Path()).size(), 1u);
}

TEST(SaveFile, WritesThroughLinksAndRespectsPermissions) {
    const ScratchDirectory scratch;
    const fs::path file = scratch.Write("real", "old");
    constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(file, kPrivate);
    fs::create_symlink(file, scratch / "link");
    SaveFile(scratch / "link", "new");
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), kPrivate);

    // Replacing a file by renaming needs a writable directory, not a writable file, so this
    // refusal has to come from the permissions of the file itself.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_THROW(SaveFile(file, "newer"), FileError);
}

TEST(Gzip, RoundTripsAndRefusesDamage) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += std::to_string(i * 7919);
    const std::string packed = Gzip(text);
    // Comparing inside EXPECT_TRUE keeps the long text out of the failure message.
    EXPECT_TRUE(Gunzip(packed) == text);
    EXPECT_FALSE(Gunzip(packed.substr(0, packed.size() - 1)));
    // The second argument limits the unpacked size: exactly the length of the text is allowed, one
    // byte less gives no result.
    EXPECT_TRUE(Gunzip(packed, text.size()) == text);
    EXPECT_FALSE(Gunzip(packed, text.size() - 1));
    EXPECT_FALSE(Gunzip("plain"));
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926);
}

TEST(LibraryCipher, HidesTheTextFromAllButItsKey) {
    const ScratchDirectory scratch;
    const fs::path file = scratch.Write("a.lib", ".model secret D\n");
    ASSERT_EQ(EncryptLibraryFile(file, "key"), std::nullopt);
    EXPECT_EQ(ReadFile(file).find("secret"), std::string::npos);
    EXPECT_EQ(ReadLibraryText(file, "key").text, ".model secret D\n");
    EXPECT_THROW(ReadLibraryText(file, "other"), FileError);
    // An empty result means success, so the second run over the file, by now encrypted, has to
    // report an error.
    EXPECT_NE(EncryptLibraryFile(file, "key"), std::nullopt);
}

}  // namespace
}  // namespace vorna

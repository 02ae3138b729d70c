/*
 * Takes a release from generation to installation inside one scratch directory, with the
 * publisher's files under site/updates and the user's under app. Publish writes the release files
 * and Update runs the field update against a server that reads the site's files at each request. A
 * file changed between the two therefore arrives with content its release entry doesn't match. The
 * last test uses the same server for files that a netlist includes by address.
 */
#include "update/online/field_update.h"

#include <gmock/gmock.h>

#include <sstream>

#include "base/gzip.h"
#include "base/library_cipher.h"
#include "engine/frontend/fatal_error.h"
#include "tests/support/scratch_directory.h"
#include "tests/update/directory_server.h"
#include "update/online/include_download.h"
#include "update/release/release_generator.h"
#include "update/release/release_log.h"
#include "update/release/signed_hashes.h"

namespace vorna {
namespace {

using testing::HasSubstr;

constexpr std::string_view kLibraryKey = "library key";

class FieldUpdateTest : public testing::Test {
protected:
    // Both sides start alike, so a test finds only the differences it makes itself.
    FieldUpdateTest() {
        for (const fs::path side : {"site/updates", "app"}) {
            scratch.Write(side / "vorna", "old program");
            scratch.Write(side / "relodex", "replacer");
            scratch.Write(side / "lib/sym/res.asy", "old symbol");
            scratch.Write(side / "lib/cmp/standard.dio", ".model A D(Is=1n)\n");
        }
    }

    // The default key is the one Update derives its publisher key from. Any other gives signatures
    // that Update must refuse.
    void Publish(const std::string& key = std::string(64, '1')) {
        GenerateRelease(scratch / "site/updates", scratch.Write("key", key), kLibraryKey, listener);
    }

    UpdateResult Update() {
        return RunFieldUpdate({.paths = InstallationPaths::At(scratch / "app"),
                               .server = std::string(DirectoryServer::kAddress),
                               .publisherKey = PublisherKeyOf(std::string(64, '1')).value(),
                               .libraryKey = std::string(kLibraryKey)},
                              server, listener);
    }

    std::string Failure() {
        try {
            Update();
        } catch (const UpdateError& error) {
            return error.what();
        }
        return "no failure";
    }

    ScratchDirectory scratch;
    // Built from `scratch`, so it has to be declared after it.
    DirectoryServer server{scratch / "site"};
    UpdateListener listener;
};

TEST_F(FieldUpdateTest, InstallsWhatChangedAndKeepsTheUsersModels) {
    // The same library, enciphered on each side with a nonce of its own.
    scratch.Write("site/updates/lib/sub/amp.sub",
                  EncipherLibraryText(".subckt amp\n", kLibraryKey));
    // The two files differ in their bytes but not in their plain text, and only the plain text may
    // decide whether there is something to update.
    scratch.Write("app/lib/sub/amp.sub", EncipherLibraryText(".subckt amp\n", kLibraryKey));
    Publish();
    EXPECT_EQ(Update(), UpdateResult::NothingToUpdate);

    const std::string library = EncipherLibraryText(".subckt amp2\n", kLibraryKey);
    scratch.Write("site/updates/lib/sub/amp.sub", library);

    // Above the 1024 bytes up to which a release leaves files uncompressed, and bound for a
    // directory the installation doesn't have yet.
    const std::string symbol(5000, 's');
    scratch.Write("site/updates/lib/sym/new/res.asy", symbol);
    // The publisher changes model A while the user has added Mine. The installed file must hold
    // the new A and still have Mine.
    scratch.Write("site/updates/lib/cmp/standard.dio", ".model A D(Is=2n)\n");
    scratch.Write("app/lib/cmp/standard.dio", ".model A D(Is=1n)\n.model Mine D\n");
    Publish();
    EXPECT_EQ(Update(), UpdateResult::Updated);
    EXPECT_EQ(scratch.Read("app/lib/sym/new/res.asy"), symbol);
    EXPECT_EQ(scratch.Read("app/lib/sub/amp.sub"), library);
    EXPECT_THAT(scratch.Read("app/lib/cmp/standard.dio"),
                testing::AllOf(HasSubstr("Is=2n"), HasSubstr("Mine")));
}

TEST_F(FieldUpdateTest, ABadTransferLeavesTheOldFile) {
    const fs::path offered = scratch.Write("site/updates/lib/sym/res.asy", "new symbol");
    Publish();
    // Same length as before, so the size can't give the change away and the checksums have to.
    SaveFile(offered, "mew symbol");
    EXPECT_EQ(Failure(), "Error transferring file 1: \".\\lib\\sym\\res.asy\"");
    RemoveFile(offered);
    EXPECT_EQ(Failure(), "Error receiving file \".\\lib\\sym\\res.asy\"");
    EXPECT_EQ(scratch.Read("app/lib/sym/res.asy"), "old symbol");
}

TEST_F(FieldUpdateTest, WritesNothingOutsideTheInstallation) {
    // The link lies inside the installation but leads out of it, so checking the path's text alone
    // would let ".\link\x" through.
    fs::create_directory_symlink(scratch.Path(), scratch / "app/link");
    for (const char* path : {".\\..\\x", "./../x", "\\x", ".\\link\\x", ".\\uninstall.info"}) {
        scratch.Write("site/updates/release.log.gz",
                      Gzip(WriteReleaseLog({{path, ChecksumFile("x")}})));
        EXPECT_THAT(Failure(), HasSubstr("Trouble installing file")) << path;
    }
}

TEST_F(FieldUpdateTest, AProgramNeedsThePublishersSignature) {
    scratch.Write("site/updates/vorna", "new program");
    Publish(std::string(64, '2'));
    EXPECT_EQ(Failure(), "Error transferring file \".\\vorna\"");
    EXPECT_FALSE(FileExists(scratch / "app/vorna.new"));

    // The first two characters make this a program too, so it needs the signature although it
    // isn't vorna.
    scratch.Write("site/updates/script", "#!/bin/sh\n");
    Publish(std::string(64, '2'));
    EXPECT_EQ(Failure(), "Error transferring file 1: \".\\script\"");

    Publish();
    // The new program waits as vorna.new and the old one stays in place, since replacing it is the
    // job of the hand-over.
    EXPECT_EQ(Update(), UpdateResult::ExecutableWaiting);
    EXPECT_EQ(scratch.Read("app/vorna.new"), "new program");
    EXPECT_EQ(scratch.Read("app/vorna"), "old program");
    EXPECT_EQ(access((scratch / "app/script").c_str(), X_OK), 0);
}

TEST_F(FieldUpdateTest, AnIncludedAddressIsStoredBesideTheNetlistButNeverOverIt) {
    std::ostringstream text;
    RunLog log(&text);
    const fs::path netlist = scratch.Write("design/deck.cir", "mine");
    const auto fetch = [&](std::string_view name) {
        return DownloadIncludeUrl(name, netlist, server, listener, log);
    };
    // One harmless name, the netlist's own name, and a hidden file. The last two are served but
    // must not be stored.
    for (const char* name : {"model.lib", "deck.cir", ".profile"})
        scratch.Write(fs::path("site/m") / name, "served");
    scratch.Write("site/m/page.lib", "<html>");

    // The scheme's case and the backslashes are put right before the server, which compares its
    // address exactly, is asked.
    EXPECT_EQ(fetch("HTTP:\\\\server\\m\\model.lib"), scratch / "design/model.lib");
    EXPECT_EQ(fetch("http://server/gone/model.lib"), std::nullopt);
    EXPECT_THAT(text.str(), HasSubstr("http Error 404, Not Found: http://server/gone/model.lib\n"));
    EXPECT_EQ(scratch.Read("design/model.lib"), "served");
    EXPECT_EQ(fetch("http://server/m/deck.cir"), std::nullopt);
    EXPECT_EQ(fetch("http://server/m/.profile"), std::nullopt);
    // A web page in place of a library is an error that stops the caller, unlike the missing or
    // refused files above, which give nullopt.
    EXPECT_THROW(fetch("http://server/m/page.lib"), EngineError);
}

}  // namespace
}  // namespace vorna

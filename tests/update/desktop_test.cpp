#include <gmock/gmock.h>

#include <thread>

#include "base/path.h"
#include "tests/support/locations.h"
#include "tests/support/scratch_directory.h"
#include "update/desktop/file_types.h"
#include "update/desktop/uninstall.h"
#include "update/online/field_update.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Runs `work` in a process of its own, whose end the finishing programs wait for.
void InOwnProcess(const std::function<void()>& work) {
    EXPECT_EXIT((work(), _exit(0)), testing::ExitedWithCode(0), "");
}

bool Eventually(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 3000 && !condition(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

TEST(FileTypes, VolatileOnesLastOneStartAndOthersRegistrationsStay) {
    const ScratchDirectory data;
    FileTypeRegistration registration{data.Path(), "/opt/a $b/vorna", true,
                                      [](auto) { return "<svg/>"; }};
    RegisterFileTypes(registration);
    EXPECT_THAT(data.Read("mime/packages/vorna.xml"), HasSubstr("*.sp"));
    EXPECT_THAT(data.Read("applications/vorna.desktop"), HasSubstr(R"(Exec="/opt/a \\$b/vorna")"));

    registration.volatileTypes = false;
    RegisterFileTypes(registration);
    EXPECT_THAT(data.Read("mime/packages/vorna.xml"),
                testing::AllOf(HasSubstr("*.asc"), Not(HasSubstr("*.sp"))));

    RemoveFileTypes(data.Path(), "/another/vorna");
    EXPECT_TRUE(FileExists(data / "applications/vorna.desktop"));
    RemoveFileTypes(data.Path(), registration.executable);
    EXPECT_FALSE(FileExists(data / "applications/vorna.desktop"));
}

TEST(Uninstall, RemovesTheInstallationAndNothingElse) {
    const ScratchDirectory scratch;
    const fs::path app = scratch.Write("QJX/app/vorna", "program").parent_path();
    EXPECT_THROW(Uninstaller(InstallationPaths::At(app)), UpdateError);

    const fs::path design = scratch.Write("designs/mine.asc", "mine");
    const fs::path shortcut = scratch.Write("vorna.desktop", "");
    const fs::path settings = fs::path(getenv("XDG_CONFIG_HOME")) / "vorna.ini";
    SaveFile(settings, "");
    scratch.Write("QJX/app/lib/sym/res.asy", "symbol");
    scratch.Write("QJX/app/uninstall.info",
                  "Link:" + shortcut.native() + "\nLink:" + design.native());
    fs::create_directory_symlink(design.parent_path(), app / "link");
    fs::copy_file(StageDirectory() / "unlink", app / "unlink");

    InOwnProcess([&] {
        UpdateListener silent;
        Uninstaller uninstaller(InstallationPaths::At(app));
        uninstaller.RemoveInstallation(silent);
        uninstaller.StartFinisher();
    });
    EXPECT_TRUE(Eventually([&] { return !FileExists(settings); }));
    EXPECT_FALSE(DirectoryExists(scratch / "QJX"));
    EXPECT_FALSE(FileExists(shortcut));
    EXPECT_TRUE(FileExists(design));
}

TEST(HandOver, TheNewExecutableTakesTheOldOnesPlaceAndIsStarted) {
    const ScratchDirectory app;
    app.Write("vorna", "old");
    app.Write("vorna.new",
              "#!/bin/sh\necho \"$@\" >\"$0.part\" && mv \"$0.part\" \"$0.started\"\n");
    fs::copy_file(StageDirectory() / "relodex", app / "relodex");

    InOwnProcess([&] { HandOverExecutable(InstallationPaths::At(app.Path()), true); });
    ASSERT_TRUE(Eventually([&] { return FileExists(app / "vorna.started"); }));
    EXPECT_EQ(app.Read("vorna.started"), "-FlashUpdatedExe -Dorvane\n");
    EXPECT_FALSE(FileExists(app / "vorna.new"));
}

}  // namespace
}  // namespace vorna

/*
 * Runs the desktop registration, the uninstaller and the finishing programs on scratch directories
 * and looks at the files they leave. The programs unlink and relodex are copied from the staging
 * directory into each scratch directory and started in child processes, because starting them
 * replaces the calling process. What happens after such a child has ended is awaited by polling.
 * Tests that need a settings file write it under XDG_CONFIG_HOME first, or point a child's
 * environment elsewhere.
 */
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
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
    // The statement runs in the child of a death test. _exit ends that child without static
    // destructors or exit handlers, which belong to the parent. If the work throws, code 0 is
    // never reached and the check fails.
    EXPECT_EXIT((work(), _exit(0)), testing::ExitedWithCode(0), "");
}

bool Eventually(const std::function<bool()>& condition) {
    // Gives up after 3000 waits of 10 ms, about 30 seconds. The condition is asked once more on
    // return, so it must bear being called repeatedly.
    for (int attempt = 0; attempt < 3000 && !condition(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

/// Becomes a staged program started by hand, with no starter to wait for and its files limited to
/// `sizeLimit` bytes.
[[noreturn]] void BecomeProgram(const fs::path& program, std::vector<std::string> arguments,
                                rlim_t sizeLimit = RLIM_INFINITY) {
    // Reading from /dev/null meets the end of the input at once.
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    // Ignoring the signal survives execv. A write past the limit then fails with an error the
    // program can report, where the signal would have killed it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{sizeLimit, sizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The pointers lead into `program` and `arguments`, which must stay unchanged until execv has
    // copied them.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only if execv failed. The tests expect 0 or 1, so 127 makes them fail.
    _exit(127);
}

FileTypeRegistration Registration(const fs::path& data, bool volatileTypes) {
    // The blank and the dollar sign in the program's path force the desktop entry to quote and
    // escape it.
    return {data, "/opt/a $b/vorna", volatileTypes, [](auto) { return "<svg/>"; }};
}

TEST(FileTypes, VolatileOnesLastOneStart) {
    const ScratchDirectory data;
    const fs::path sp = "icons/hicolor/scalable/mimetypes/application-x-wendril-spicenetlist.svg";
    RegisterFileTypes(Registration(data.Path(), true));
    const std::string types = data.Read("mime/packages/vorna.xml");
    EXPECT_THAT(types, HasSubstr("<glob pattern=\"*.cir\"/>\n    <glob pattern=\"*.net\"/>"));
    EXPECT_THAT(types, HasSubstr("*.sp"));
    EXPECT_TRUE(FileExists(data / sp));
    // The dollar sign is escaped with a backslash for the quoted argument, and that backslash is
    // doubled because it stands in a string value.
    EXPECT_THAT(data.Read("applications/vorna.desktop"), HasSubstr(R"(Exec="/opt/a \\$b/vorna")"));

    // Registering again over the same directory must also take away what the first call added: the
    // globs for .sp and .net and the icon of that type.
    RegisterFileTypes(Registration(data.Path(), false));
    EXPECT_THAT(
        data.Read("mime/packages/vorna.xml"),
        testing::AllOf(HasSubstr("*.asc"), Not(HasSubstr("*.sp")), Not(HasSubstr("*.net"))));
    EXPECT_FALSE(FileExists(data / sp));
    EXPECT_TRUE(
        FileExists(data / "icons/hicolor/scalable/mimetypes/application-x-wendril-netlist.svg"));
}

TEST(FileTypes, OnlyOurOwnRegistrationIsRewrittenOrRemoved) {
    const ScratchDirectory data;
    // This entry has the file name of ours but starts vorna.sh. RemoveFileTypes is given only the
    // data directory, so it has to tell from the entry's content whose it is.
    const std::string foreign = "[Desktop Entry]\nName=Other\nExec=\"/opt/other/vorna.sh\" %f\n";
    const fs::path entry = data.Write("applications/vorna.desktop", foreign);
    RegisterFileTypes(Registration(data.Path(), false));
    EXPECT_EQ(ReadFile(entry), foreign);
    RemoveFileTypes(data.Path());
    EXPECT_TRUE(FileExists(entry));

    RemoveFile(entry);
    RegisterFileTypes(Registration(data.Path(), false));
    // An unchanged time shows that registering the same content again doesn't write the entry.
    const auto written = fs::last_write_time(entry);
    RegisterFileTypes(Registration(data.Path(), false));
    EXPECT_EQ(fs::last_write_time(entry), written);

    // Whichever installation registered last, the entry starts a vorna.
    RemoveFileTypes(data.Path());
    EXPECT_FALSE(FileExists(entry));
    EXPECT_FALSE(FileExists(data / "mime/packages/vorna.xml"));
}

TEST(Uninstall, RemovesTheInstallationAndNothingElse) {
    const ScratchDirectory scratch;
    const fs::path app = scratch.Write("QJX/app/vorna", "program").parent_path();
    // The program alone doesn't make an installation that can be removed. The next test gets by
    // with vorna and uninstall.info.
    EXPECT_THROW(Uninstaller(InstallationPaths::At(app)), UpdateError);

    const fs::path design = scratch.Write("designs/mine.asc", "mine");
    const fs::path shortcut = scratch.Write("vorna.desktop", "");
    const fs::path settings = fs::path(getenv("XDG_CONFIG_HOME")) / "vorna.ini";
    SaveFile(settings, "");
    scratch.Write("QJX/app/lib/sym/res.asy", "symbol");
    // The design is listed like a shortcut and must survive all the same.
    scratch.Write("QJX/app/uninstall.info",
                  "Link:" + shortcut.native() + "\nLink:" + design.native());
    // The link leads out of the installation to the user's designs. It has to go as a link,
    // without being followed.
    fs::create_directory_symlink(design.parent_path(), app / "link");
    fs::copy_file(StageDirectory() / "unlink", app / "unlink");

    InOwnProcess([&] {
        UpdateListener silent;
        Uninstaller uninstaller(InstallationPaths::At(app));
        uninstaller.RemoveInstallation(silent);
        uninstaller.StartFinisher();
    });
    // The settings are the only thing polled for. The checks below look once, so they rely on the
    // settings going after the directories.
    EXPECT_TRUE(Eventually([&] { return !FileExists(settings); }));
    EXPECT_FALSE(DirectoryExists(scratch / "QJX"));
    EXPECT_FALSE(FileExists(shortcut));
    EXPECT_TRUE(FileExists(design));
}

TEST(Uninstall, RemovesTheFirstTenShortcutsThatAreListed) {
    const ScratchDirectory scratch;
    // The blank before "Link:" keeps this line from counting, so the file stays and takes none of
    // the ten places.
    std::string info = " Link:" + scratch.Write("indented.desktop", "").native() + "\n";
    std::vector<fs::path> shortcuts;
    for (int number = 1; number <= 12; ++number) {
        shortcuts.push_back(scratch.Write(fmt::format("{}.desktop", number), ""));
        info += "Link:" + shortcuts.back().native() + "\n";
    }
    scratch.Write("app/vorna", "program");
    scratch.Write("app/uninstall.info", info);

    UpdateListener silent;
    Uninstaller(InstallationPaths::At(scratch / "app")).RemoveInstallation(silent);
    // Indexes 0 to 9 are gone, and 11.desktop and 12.desktop, at 10 and 11, are left.
    for (std::size_t index = 0; index < shortcuts.size(); ++index)
        EXPECT_EQ(FileExists(shortcuts[index]), index >= 10) << shortcuts[index];
    EXPECT_TRUE(FileExists(scratch / "indented.desktop"));
}

TEST(Unlink, RemovesTheEmptyDirectoryAndAParentNamedQjxOnly) {
    // The parent's name is compared without regard to case. A file left in the installation keeps
    // both directories, yet the program still ends with 0.
    const struct {
        const char* installation;
        bool leftOver;
        bool directoryGoes;
        bool parentGoes;
    } kCases[] = {
        {"QJX/app", false, true, true},
        {"qjx/app", false, true, true},
        {"Other/app", false, true, false},
        {"QJX/app", true, false, false},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.installation);
        const ScratchDirectory scratch;
        const fs::path executable = scratch.Write(fs::path(test.installation) / "vorna", "");
        if (test.leftOver) scratch.Write(fs::path(test.installation) / "mine.asc", "");
        // The copy gets a directory of its own, because unlink removes itself and that directory
        // at the end.
        const fs::path copy = scratch / "copy/unlink";
        fs::create_directory(copy.parent_path());
        fs::copy_file(StageDirectory() / "unlink", copy);
        const fs::path settings = fs::path(getenv("XDG_CONFIG_HOME")) / "vorna.ini";
        SaveFile(settings, "");

        EXPECT_EXIT(BecomeProgram(copy, {executable}), testing::ExitedWithCode(0), "");
        EXPECT_FALSE(FileExists(executable));
        EXPECT_EQ(DirectoryExists(executable.parent_path()), !test.directoryGoes);
        EXPECT_EQ(DirectoryExists(executable.parent_path().parent_path()), !test.parentGoes);
        EXPECT_FALSE(FileExists(settings));
        EXPECT_FALSE(DirectoryExists(copy.parent_path()));
    }
}

TEST(Unlink, TakesARelativeSettingsDirectoryForUnset) {
    const ScratchDirectory scratch;
    const fs::path elsewhere = scratch.Write("relative/vorna.ini", "");
    const fs::path settings = scratch.Write("home/.config/vorna.ini", "");
    const fs::path copy = scratch / "copy/unlink";
    fs::create_directory(copy.parent_path());
    fs::copy_file(StageDirectory() / "unlink", copy);
    // The working directory and environment change in the child alone. There "relative" leads to a
    // real vorna.ini, which would be deleted if the value were used, so its survival shows the
    // fallback to .config under HOME.
    EXPECT_EXIT(
        {
            fs::current_path(scratch.Path());
            setenv("XDG_CONFIG_HOME", "relative", 1);
            setenv("HOME", (scratch / "home").c_str(), 1);
            BecomeProgram(copy, {scratch / "app/vorna"});
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(FileExists(settings));
    EXPECT_TRUE(FileExists(elsewhere));
}

TEST(HandOver, TheNewExecutableTakesTheOldOnesPlaceAndIsStarted) {
    const ScratchDirectory app;
    app.Write("vorna", "old");
    // The arguments are written to a .part file and then renamed, so the poll can't see a
    // half-written vorna.started.
    app.Write("vorna.new",
              "#!/bin/sh\necho \"$@\" >\"$0.part\" && mv \"$0.part\" \"$0.started\"\n");
    fs::copy_file(StageDirectory() / "relodex", app / "relodex");

    InOwnProcess([&] { HandOverExecutable(InstallationPaths::At(app.Path()), true); });
    ASSERT_TRUE(Eventually([&] { return FileExists(app / "vorna.started"); }));
    EXPECT_EQ(app.Read("vorna.started"), "-FlashUpdatedExe -Dorvane\n");
    EXPECT_FALSE(FileExists(app / "vorna.new"));
}

/// With no display named, the message goes to standard error alone; with one, it is also shown.
void ExpectRelodexToFail(const fs::path& app, const std::vector<std::string>& arguments,
                         rlim_t sizeLimit, const std::string& message,
                         const char* display = nullptr) {
    // The message is a regular expression searched for in standard error, so other text may stand
    // around it. WAYLAND_DISPLAY is removed so that DISPLAY alone decides whether there is a
    // display.
    EXPECT_EXIT(
        {
            unsetenv("WAYLAND_DISPLAY");
            if (display) {
                setenv("DISPLAY", display, 1);
            } else {
                unsetenv("DISPLAY");
            }
            BecomeProgram(app / "relodex", arguments, sizeLimit);
        },
        testing::ExitedWithCode(1), message);
}

TEST(HandOver, AFailedCopyLeavesTheOldExecutableWhichShowsWhyWhereThereIsADisplay) {
    const struct {
        const char* failure;
        bool downloadIsReadable;
        rlim_t sizeLimit;
        std::string message;
        std::string oldName = "vorna";
    } kCases[] = {
        {"the download can't be read", false, RLIM_INFINITY,
         "Could not update old Wendril executable!\nCould not open downloaded file:  "},
        {"no copy can be written beside the old program", true, RLIM_INFINITY,
         "Could not update old Quendravile executable!\nInternal process control problem.",
         std::string(250, 'v')},  // The copy's name would be longer than a name may be.
        {"the disk is full", true, 16 * 1024,
         "Could not update old Quendravile executable -- Out of disk space?"},
    };
    // The old program writes down how it was started.
    const std::string oldProgram =
        "#!/bin/sh\ncd \"${0%/*}\" && printf '%s|' \"$@\" >part && mv part started\n";
    for (const auto& test : kCases) {
        for (const char* display : {static_cast<const char*>(nullptr), ":4711"}) {
            SCOPED_TRACE(std::string(test.failure) + (display ? " with a display" : ""));
            const ScratchDirectory app;
            fs::copy_file(StageDirectory() / "relodex", app / "relodex");
            app.Write(test.oldName, oldProgram);
            fs::permissions(app / test.oldName, fs::perms::owner_all);
            if (test.downloadIsReadable) {
                // At 64 KiB the download is four times the 16 KiB that the last case lets a file
                // grow to, so the copy breaks off as on a full disk.
                app.Write("vorna.new", std::string(64 * 1024, 'x'));
            } else {
                fs::create_directory(app / "vorna.new");  // It opens, but reading fails.
            }
            const std::string message =
                test.message + (test.downloadIsReadable ? "" : (app / "vorna.new").native());
            ExpectRelodexToFail(app.Path(), {app / "vorna.new", app / test.oldName}, test.sizeLimit,
                                "Relodex: " + message, display);
            EXPECT_EQ(app.Read(test.oldName), oldProgram);
            if (!display) {
                // The three are relodex, the old program and the download.
                EXPECT_EQ(ListDirectory(app.Path()).size(), 3) << "a copy was left behind";
                // That something doesn't happen can't be polled for, so a program started by
                // mistake gets 200 ms to leave its mark.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                EXPECT_FALSE(FileExists(app / "started"));
                continue;
            }
            ASSERT_TRUE(Eventually([&] { return FileExists(app / "started"); }));
            // The script puts '|' behind each argument, so this also shows that the message, line
            // break included, arrives as one argument.
            EXPECT_EQ(app.Read("started"), "-HandOverFailed|" + message + "|");
        }
    }
    const ScratchDirectory app;
    fs::copy_file(StageDirectory() / "relodex", app / "relodex");
    ExpectRelodexToFail(app.Path(), {app / "vorna.new"}, RLIM_INFINITY, "relodex syntax error");
    // With no old program named there is nothing to show the box, and the display changes nothing.
    ExpectRelodexToFail(app.Path(), {app / "vorna.new"}, RLIM_INFINITY, "relodex syntax error",
                        ":4711");
    // An old program that is gone can't show the box, and the failure is told as before.
    fs::create_directory(app / "vorna.new");
    ExpectRelodexToFail(app.Path(), {app / "vorna.new", app / "vorna"}, RLIM_INFINITY,
                        "Relodex: Could not update old Wendril executable!", ":4711");
}

}  // namespace
}  // namespace vorna

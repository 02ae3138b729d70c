/// Starts the staged program with the switches of its jobs, as a script would: with no display, so
/// that a job that wanted a window would fail instead of waiting.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "base/path.h"
#include "tests/support/locations.h"
#include "tests/support/scratch_directory.h"

// Each test writes a deck or names a missing one, runs the program as a child process and judges
// it by its exit code, its error output and the files it leaves. Program::Run joins the steps: it
// builds the arguments and an environment without display variables, sends standard error to a
// file, and reads that file once Await has seen the child end.
extern char** environ;

namespace vorna {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The first line of a deck is its title, so the circuit begins with V1.
constexpr char kDivider[] = "* divider\nV1 in 0 1\nR1 in out 1k\nR2 out 0 1k\n.op\n.end\n";

// The default value is also what Run returns when the child could not be started.
struct Ending {
    int exitCode = -1;  ///< -1 when the program did not end by itself within a minute
    std::string errors;
};

class Program : public testing::Test {
protected:
    Ending Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), (StageDirectory() / "vorna").string());
        std::vector<char*> argv;
        // argv points into the strings, so the vector must not change between here and the spawn.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string errorFile = (scratch / "stderr").string();
        // Standard error goes to a file, since a pipe that nobody reads during the wait could fill
        // up and block the child. Truncating keeps the errors of an earlier Run in the same test
        // out of this one.
        posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t child = 0;
        // The temporary vector from Environment() lives until the call returns, which is as long
        // as its pointers are needed. The error is returned, not put in errno.
        const int failure =
            posix_spawn(&child, argv[0], &files, nullptr, argv.data(), Environment().data());
        posix_spawn_file_actions_destroy(&files);
        if (failure != 0) return {};
        // Braces evaluate from left to right, so the file is read only after the child has ended.
        return {Await(child), ReadFile(errorFile)};
    }

    ScratchDirectory scratch;

private:
    static std::vector<char*> Environment() {
        std::vector<char*> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text = *variable;
            // The '=' belongs to each prefix, so a variable whose name merely begins the same way
            // is passed on.
            const bool isDisplay = text.starts_with("DISPLAY=") ||
                                   text.starts_with("WAYLAND_DISPLAY=") ||
                                   text.starts_with("QT_QPA_PLATFORM=");
            if (!isDisplay) variables.push_back(*variable);
        }
        variables.push_back(nullptr);
        return variables;
    }

    static int Await(pid_t child) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                // The killed child still has to be waited for, or it would stay behind as a
                // zombie.
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child ended by a signal has no exit code and counts as -1, like one that ran out of
        // time.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Program, ABatchRunNeedsNoDisplayAndTakesItsSwitchAnywhere) {
    const fs::path deck = scratch.Write("lib.cir", kDivider);
    // The switch comes after the file and in upper case; the results are named after the deck,
    // with its extension replaced.
    const Ending ending = Run({deck.string(), "-B"});
    EXPECT_EQ(ending.exitCode, 0) << ending.errors;
    EXPECT_TRUE(FileExists(scratch / "lib.raw"));
    EXPECT_THAT(scratch.Read("lib.log"), HasSubstr("Total elapsed time"));
}

TEST_F(Program, APathThatLooksLikeASwitchIsAFile) {
    // The deck has no extension, so ".raw" is simply added to its name.
    const fs::path deck = scratch.Write("x/uninstall", kDivider);
    EXPECT_EQ(Run({"-b", deck.string()}).exitCode, 0);
    EXPECT_TRUE(FileExists(scratch / "x/uninstall.raw"));
}

TEST_F(Program, AFailedJobExitsWithOneAndSaysWhyOnStandardError) {
    const fs::path unknownModel = scratch.Write("bad.cir", "* bad\nV1 a 0 1\nD1 a 0 nosuch\n.op\n");
    // Two ideal sources hold the same node at 1 V and at 2 V, which has no solution.
    const fs::path debugop =
        scratch.Write("loop.cir", "* loop\nV1 a 0 1\nV2 a 0 2\n.options debugop\n.op\n");
    const std::pair<std::vector<std::string>, std::string> kCases[] = {
        {{"-b", "missing.cir"}, "Trouble reading file \"missing.cir\"\n"},
        {{"-netlist", "missing.asc"}, "Trouble reading file \"missing.asc\"\n"},
        {{"-verbose", "-b", unknownModel.string()},
         "Fatal Error: Can't find definition of model \"nosuch\"\n"},
        {{"-b", debugop.string()}, "Fatal Error: Loop of voltage sources"},
    };
    for (const auto& [arguments, reason] : kCases) {
        SCOPED_TRACE(arguments.back());
        const Ending ending = Run(arguments);
        EXPECT_EQ(ending.exitCode, 1);
        // The reason must be the very first output; more text may follow it.
        EXPECT_THAT(ending.errors, testing::StartsWith(reason));
    }
}

}  // namespace
}  // namespace vorna

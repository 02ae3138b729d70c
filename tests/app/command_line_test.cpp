/*
 * Checks how arguments are split into switches, values and a file name, which modes follow from
 * them, and what a batch job returns and prints. The arguments go straight to CommandLineSwitches,
 * and jobs write to string streams that the test can read.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/batch/batch_jobs.h"
#include "base/library_cipher.h"
#include "tests/support/scratch_directory.h"

namespace vorna {
namespace {

TEST(CommandLine, SwitchesAreWholeArguments) {
    struct Case {
        std::vector<std::string> arguments;
        const char* name;
        bool given;
        const char* file;
    };
    // A switch starts with - or /, ignores case and must match to its end, so -big does not give
    // b. Something like /x/uninstall is a file instead. A name of two words needs two arguments,
    // the second of which is then no file.
    const Case kCases[] = {
        {{"lib.cir", "-B"}, "b", true, "lib.cir"},
        {{"-verbose", "-big", "/b", "a"}, "b", true, "a"},
        {{"-big"}, "b", false, ""},
        {{"/x/uninstall"}, "uninstall", false, "/x/uninstall"},
        {{"/NETLIST", "/missing.asc"}, "netlist", true, "/missing.asc"},
        {{"-web", "update"}, "web update", true, ""},
        {{"-genweb update"}, "web update", false, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments.front());
        const CommandLineSwitches commandLine(c.arguments);
        EXPECT_EQ(commandLine.HasSwitch(c.name), c.given);
        EXPECT_EQ(commandLine.File(), c.file);
    }
}

TEST(CommandLine, TheValueOfASwitchIsTakenAsItStandsAndIsNoFile) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> value;
        const char* file;
    } kCases[] = {
        {{"-HandOverFailed", "-netlist", "a.asc"}, "-netlist", "a.asc"},
        {{"a.asc", "/handoverfailed", "/tmp/vorna.new"}, "/tmp/vorna.new", "a.asc"},
        {{"-HandOverFailed", "Could not\nopen:  a b"}, "Could not\nopen:  a b", ""},
        {{"a.asc", "-HandOverFailed"}, std::nullopt, "a.asc"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments.back());
        const CommandLineSwitches commandLine(c.arguments);
        EXPECT_TRUE(commandLine.HasSwitch("HandOverFailed"));
        EXPECT_EQ(commandLine.SwitchValue("HandOverFailed"), c.value);
        EXPECT_EQ(commandLine.File(), c.file);
        // In the first row -netlist is the value of the switch before it, so it must not count as
        // a switch as well.
        EXPECT_FALSE(commandLine.HasSwitch("netlist"));
    }
    // This switch takes no value, so the argument after it is not handed out as one.
    EXPECT_EQ(CommandLineSwitches({"-netlist", "a.asc"}).SwitchValue("netlist"), std::nullopt);
}

TEST(CommandLine, ModesHaveTheirPrecedence) {
    const ProgramModes modes =
        CommandLineSwitches({"-DRX241", "-drx511", "-NOWINE", "-WINE", "-soi", "-extrafunctions"})
            .Modes();
    EXPECT_EQ(modes.project, ProjectMode::Dorvane);
    // -NOWINE wins although -WINE comes after it.
    EXPECT_FALSE(modes.wine);
    EXPECT_TRUE(modes.soiMosfets);
    EXPECT_FALSE(modes.extraSpecialFunctions) << "this one switch minds its case";
}

TEST(CommandLine, AJobExitsWithZeroOrWithOneAndItsReason) {
    const ScratchDirectory scratch;
    ProfileSettings settings;
    std::ostringstream output;
    std::ostringstream errors;
    const auto run = [&](const std::vector<std::string>& arguments) {
        return RunBatchJob({CommandLineSwitches(arguments), settings, {}, output, errors});
    };
    const std::filesystem::path library = scratch.Write("a.lib", ".model d d\n");
    // Without a job switch there is no exit code, as opposed to 0 for a job that succeeded.
    EXPECT_EQ(run({library}), std::nullopt);
    EXPECT_EQ(run({"-encrypt", library}), 0);
    // The file is encrypted in place, under its own name.
    EXPECT_TRUE(IsEncryptedLibraryFile(library));
    EXPECT_EQ(run({"-encrypt", "missing.lib"}), 1);
    // The runs share this stream, so the earlier ones must have reported nothing.
    EXPECT_EQ(errors.str(), "Trouble reading file \"missing.lib\"\n");
}

}  // namespace
}  // namespace vorna

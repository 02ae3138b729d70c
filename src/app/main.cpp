#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/batch/batch_jobs.h"
#include "app/installation/uninstall_dialog.h"
#include "app/sim_app.h"
#include "app/startup/theme.h"
#include "platform/artwork.h"
#include "update/desktop/file_types.h"

namespace vorna {
namespace {

#ifdef __AVX2__
/// The program is built for processors with AVX2, FMA and BMI, and any code may use them, even the
/// initialisation of its static objects; so this runs before all of it, itself built without them,
/// and turns an illegal instruction into a message.
[[gnu::constructor(101), gnu::target("arch=x86-64")]] void RequireTheInstructionSet() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) {
        return;
    }
    std::fputs("This processor lacks the AVX2 instructions that Vorna needs.\n", stderr);
    std::_Exit(EXIT_FAILURE);
}
#endif

int RunWindows(char* programName, const CommandLineSwitches& commandLine,
               const SettingsStore& store, ProfileSettings& settings,
               const InstallationPaths& paths) {
    int argumentCount = 1;  // The switches are ours; Qt sees none of them.
    const QApplication application(argumentCount, &programName);
    if (commandLine.HasSwitch("dde") && HandOverFile(commandLine.File())) return EXIT_SUCCESS;
    std::setlocale(LC_NUMERIC, "C");
    ApplyTheme();
    if (commandLine.HasSwitch("uninstall")) return RunUninstall(paths);
    RegisterFileTypes({.dataDirectory = UserDataDirectory(),
                       .executable = paths.Executable(),
                       .volatileTypes = commandLine.HasSwitch("volatile"),
                       .iconSvg = IconSvg});
    CSimApp app(commandLine, store, settings, paths);
    if (const std::optional<int> exitCode = app.InitInstance()) return *exitCode;
    return QApplication::exec();
}

int RunProgram(int argc, char** argv) {
    const CommandLineSwitches commandLine({argv + 1, argv + argc});
    const SettingsStore store = SettingsStore::OfUser(commandLine.HasSwitch("registry"));
    ProfileSettings settings = store.Load(commandLine.Modes());
    if (commandLine.HasSwitch("ascii")) settings.compression.asciiFiles = true;
    const InstallationPaths paths = InstallationPaths::OfThisProgram();

    std::optional<int> exitCode = RunBatchJob({commandLine, settings, paths, std::cout, std::cerr});
    if (!exitCode) exitCode = RunWindows(argv[0], commandLine, store, settings, paths);
    store.Save(settings);
    return *exitCode;
}

}  // namespace
}  // namespace vorna

int main(int argc, char** argv) {
    return vorna::RunProgram(argc, argv);
}

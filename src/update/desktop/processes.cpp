/*
 * Launches other programs through posix_spawnp, so their arguments reach them without a shell
 * parsing them. StartSuccessor and RunSystemProgram both go through Spawn, which puts one
 * descriptor in place of chosen standard streams. The first returns as soon as the child runs, the
 * second waits for it and judges its exit.
 */
#include "update/desktop/processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "base/file.h"

namespace vorna {
namespace {

/// Starts a program with `stream` in place of each of the `redirected` descriptors.
std::optional<pid_t> Spawn(const std::string& program, std::vector<std::string> arguments,
                           const FileHandle& stream, std::initializer_list<int> redirected) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int descriptor : redirected)
        posix_spawn_file_actions_adddup2(&actions, stream.Descriptor(), descriptor);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? std::optional(child) : std::nullopt;
}

}  // namespace

bool StartSuccessor(const std::filesystem::path& program, std::vector<std::string> arguments) {
    int ends[2];
    // O_CLOEXEC keeps the child from inheriting the writing end; holding it, the child would never
    // see its input close. The copy that dup2 makes on standard input doesn't carry the flag.
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    // The writing end is never closed, except by the end of this process.
    return Spawn(program, std::move(arguments), FileHandle(ends[0]), {STDIN_FILENO}).has_value();
}

bool RunSystemProgram(const std::string& name, std::vector<std::string> arguments) {
    const FileHandle nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
    const auto child = Spawn(name, std::move(arguments), nowhere, {STDOUT_FILENO, STDERR_FILENO});
    int status = 0;
    // A zero status means a normal exit with code 0; death by a signal gives another value.
    return child && waitpid(*child, &status, 0) == *child && status == 0;
}

}  // namespace vorna

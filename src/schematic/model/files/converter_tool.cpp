/*
 * Starts an external converter as a child process and blocks until it has ended. The argument and
 * environment strings are built first and kept alive in the caller's vectors, while the spawn call
 * gets arrays of pointers into them. Neither a failed start nor the exit status is passed on, so a
 * caller has to look for the result itself.
 */
#include "schematic/model/files/converter_tool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/path.h"
#include "schematic/model/library/project_environment.h"

namespace vorna {
namespace {

/// The variables that the tool gets in place of ours; none when the installation is not known.
std::vector<std::string> ToolEnvironment(const ProjectEnvironment& project) {
    if (project.drxRoot.empty() || project.drxTempDirectory.empty()) return {};
    const std::string temp = project.drxTempDirectory;
    std::vector<std::string> variables = {"DRX_ROOT=" + project.drxRoot.string(), "TEMP=" + temp,
                                          "TMP=" + temp};
    for (const std::string name : {"WINDIR", "SYSTEMROOT"}) {
        // A variable that is unset, or that names no existing directory, is left out of the tool's
        // environment.
        const char* value = std::getenv(name.c_str());
        if (value && DirectoryExists(value)) variables.push_back(name + "=" + value);
    }
    return variables;
}

// The pointers refer to the strings in `texts`, which must outlive the result and stay unchanged.
std::vector<char*> NullTerminatedPointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

void RunConverterTool(const fs::path& tool, const fs::path& input,
                      const ProjectEnvironment& project) {
    // The child changes directory before it runs the tool, so a relative tool path would be looked
    // up in the wrong place.
    std::vector<std::string> arguments = {CanonicalPath(tool), input};
    std::vector<std::string> variables = ToolEnvironment(project);
    const std::vector<char*> argv = NullTerminatedPointers(arguments);
    const std::vector<char*> envp = NullTerminatedPointers(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, input.parent_path().c_str());
    pid_t child = 0;
    // An empty list means that the tool inherits our own environment.
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(),
                                  variables.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Without a child there is no process id to wait for, and waitpid on 0 would collect any child
    // of our process group.
    if (error != 0) return;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
}

}  // namespace vorna

/// Starts other programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorna {

/// Starts a program, without a shell and without waiting for it. Its standard input is a pipe that
/// closes when this process ends, which is how it knows when to begin.
bool StartSuccessor(const std::filesystem::path& program, std::vector<std::string> arguments);

/// Runs a program of the system, found on PATH, to its end with its output discarded.
bool RunSystemProgram(const std::string& name, std::vector<std::string> arguments);

}  // namespace vorna

/// Running the older editor's converter, which writes its result beside the file that it is given.
#pragma once

#include <filesystem>

namespace vorna {

struct ProjectEnvironment;

/// Runs the tool in the input's directory and waits for it to end.
void RunConverterTool(const std::filesystem::path& tool, const std::filesystem::path& input,
                      const ProjectEnvironment& project);

}  // namespace vorna

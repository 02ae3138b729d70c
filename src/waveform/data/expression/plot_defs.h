/// The user's own parameters and functions for waveform expressions, from the file plot.defs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vorna {

struct PlotDefinition {
    std::vector<std::string> arguments;  ///< In lower case; a parameter has none.
    std::string body;
};

class PlotDefsStore {
public:
    /// Reads the file anew; a missing one defines nothing. Faulty lines are skipped.
    void Read(const std::filesystem::path& path);

    /// What is wrong with the first faulty line; empty when the file read cleanly.
    const std::string& ErrorText() const { return errorText_; }

    /// Takes a ".param" or ".func" card, and returns false for any other. Of two definitions the
    /// later wins. Throws `SyntaxError`.
    bool Define(std::string_view card);

    /// Defines a function read elsewhere, in place of any of the same name.
    void DefineFunction(const std::string& name, PlotDefinition function);

    /// Null when there is none.
    const PlotDefinition* FindParameter(std::string_view name) const;
    const PlotDefinition* FindFunction(std::string_view name) const;

private:
    NameMap<PlotDefinition> parameters_;
    NameMap<PlotDefinition> functions_;
    std::string errorText_;
};

/// Creates the file, holding a comment on its use, unless it exists. Throws `FileError`.
void CreateMissingPlotDefs(const std::filesystem::path& path);

}  // namespace vorna

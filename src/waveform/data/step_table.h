/// The values that the stepped parameters had in each run of a stepped simulation.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/notation.h"

namespace vorna {

/// Empty until a line with a name has been added.
class StepTable {
public:
    /// Adds a run from a text such as "r=1000 temp=27". The first line names up to six parameters;
    /// in later ones only the position of a value counts.
    void AddStepLine(std::string_view line);

    std::size_t RunCount() const { return names_.empty() ? 0 : values_.size() / names_.size(); }
    const std::vector<std::string>& Names() const { return names_; }
    double Value(std::size_t run, std::size_t parameter) const {
        return values_.at(run * names_.size() + parameter);
    }
    /// The value of the parameter of that name, ignoring case, if the table has it and the run.
    std::optional<double> FindValue(std::size_t run, std::string_view name) const;

    /// "R=1K Temp=27  (Run: 1/3)"; empty for a run that the table does not have.
    std::string FormatStepRow(std::size_t run, Notation notation) const;

private:
    std::vector<std::string> names_;
    std::vector<double> values_;
};

/// The table of the ".step " lines of a log; empty when there are none or the file is unreadable.
StepTable ReadStepTable(const std::filesystem::path& logPath);

}  // namespace vorna

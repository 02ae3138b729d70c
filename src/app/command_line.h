/// The program's arguments: switches, written "-name" or "/name", and a file name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/profile_settings.h"

namespace vorna {

class CommandLineSwitches {
public:
    enum class Case { Ignore, Match };

    /// Without the program's own name. An argument that starts with a slash is a switch only when
    /// it is a bare word and no such file exists. Unknown switches are ignored. A switch that takes
    /// a value takes the next argument as it stands, whatever it looks like.
    explicit CommandLineSwitches(const std::vector<std::string>& arguments);

    /// Switches of two words, such as "web update", may be given as one argument or as two.
    bool HasSwitch(std::string_view name, Case letterCase = Case::Ignore) const;

    /// The value of a switch that takes one, such as "HandOverFailed"; none when the switch is not
    /// given or has no argument after it.
    std::optional<std::string> SwitchValue(std::string_view name) const;

    /// The first argument that is no switch nor a switch's value; empty when there is none.
    std::filesystem::path File() const;

    /// The argument after the file, which names the printer for the switch "pt".
    std::string PrinterName() const;

    ProgramModes Modes() const;

private:
    std::vector<std::string> switches_;
    std::vector<std::pair<std::string, std::string>> values_;  ///< Switch name and value.
    std::vector<std::string> operands_;
};

}  // namespace vorna

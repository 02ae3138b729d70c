#include "app/command_line.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"

namespace vorna {
namespace {

bool IsSwitch(const std::string& argument) {
    if (argument.size() < 2) return false;
    if (argument.front() == '-') return true;
    const bool isBareWord = argument.find_first_of("/.", 1) == kNotFound;
    return argument.front() == '/' && isBareWord && !FileExists(argument);
}

bool TakesSecondWord(std::string_view name, std::string_view next) {
    return (EqualsNoCase(name, "web") || EqualsNoCase(name, "genweb")) &&
           EqualsNoCase(next, "update");
}

/// "HandOverFailed" takes the message of an update whose new executable could not be put in place.
bool TakesValue(std::string_view name) {
    return EqualsNoCase(name, "HandOverFailed");
}

}  // namespace

CommandLineSwitches::CommandLineSwitches(const std::vector<std::string>& arguments) {
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (!IsSwitch(*argument)) {
            operands_.push_back(*argument);
            continue;
        }
        std::string& name = switches_.emplace_back(argument->substr(1));
        if (argument + 1 == arguments.end()) continue;
        if (TakesValue(name)) {
            values_.emplace_back(name, *++argument);
        } else if (TakesSecondWord(name, argument[1])) {
            name += ' ' + *++argument;
        }
    }
}

bool CommandLineSwitches::HasSwitch(std::string_view name, Case letterCase) const {
    return std::ranges::any_of(switches_, [&](const std::string& given) {
        return letterCase == Case::Match ? given == name : EqualsNoCase(given, name);
    });
}

std::optional<std::string> CommandLineSwitches::SwitchValue(std::string_view name) const {
    const auto given = std::ranges::find_if(
        values_, [&](const auto& value) { return EqualsNoCase(value.first, name); });
    if (given == values_.end()) return std::nullopt;
    return given->second;
}

fs::path CommandLineSwitches::File() const {
    return operands_.empty() ? fs::path() : fs::path(operands_.front());
}

std::string CommandLineSwitches::PrinterName() const {
    return HasSwitch("pt") && operands_.size() > 1 ? operands_[1] : "";
}

ProgramModes CommandLineSwitches::Modes() const {
    ProgramModes modes;
    if (HasSwitch("Dorvane") || HasSwitch("DRX511")) {
        modes.project = ProjectMode::Dorvane;
    } else if (HasSwitch("DRX241")) {
        modes.project = ProjectMode::Drx;
    }
    modes.wine = HasSwitch("WINE") && !HasSwitch("NOWINE");
    modes.soiMosfets = HasSwitch("SOI");
    modes.extraSpecialFunctions = HasSwitch("ExtraFunctions", Case::Match);
    return modes;
}

}  // namespace vorna

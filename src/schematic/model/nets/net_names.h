/// The rules of net names: which are ground, which are automatic, and which of two is kept.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProjectEnvironment;

bool IsGroundName(std::string_view name, const ProjectEnvironment& project);
/// True for N001 and its kin, spelled exactly as they are generated.
bool IsAutoNetName(std::string_view name);
bool IsPortName(const Sheet& sheet, std::string_view name);

/// True when `candidate` should replace `current` as the name of one net. In falling order of
/// rank: ports, ground, numbers, other labels (the later of two), automatic names.
bool PreferNetName(const Sheet& sheet, std::string_view current, std::string_view candidate,
                   const ProjectEnvironment& project);

/// The net names between the parentheses of each V(...), as views into the text.
std::vector<std::string_view> FindVoltageReferences(std::string_view text);

/// The text with the nets in each V(...) renamed; unchanged when it mentions none of them.
std::string RenameVoltageReferences(std::string_view text, std::span<const NetRename> renames);

}  // namespace vorna

/// Finding the nets of a sheet. Only wire ends, pins and flags at the same point connect; it is
/// `NormalizeSheet` that first splits a wire where something touches its middle.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProjectEnvironment;

void BuildConnectionPoints(Sheet& sheet);

/// Names each group of wires after its flags, or N001, N002 ... in the order of the wires.
void AssignNetNames(Sheet& sheet, const ProjectEnvironment& project);

/// Gives each pin the net of a wire or flag on it; pins that only touch each other get P001 ...
void AssignPinNets(Sheet& sheet);

enum class JumperMerging {
    All,
    ComOnly,  ///< A jumper merges nets only when that replaces the name COM.
};

/// Gives one name to all nets that jumpers or shared labels join, directly or through others.
void MergeShortedNets(Sheet& sheet, JumperMerging jumpers, const ProjectEnvironment& project);

/// Sets each flag's `directionMask` and `unconnected`.
void ComputeFlagDirections(Sheet& sheet);

}  // namespace vorna

/*
 * Names components by counting up within a prefix, past every name that the constructor reserved
 * from the sheet or that was given out since.
 */
#include "schematic/editor/editing/instance_names.h"

#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"

namespace vorna {

std::string InstanceNamePrefix(const SymbolInstance& instance) {
    const std::string_view name = InstanceName(instance);
    const std::string letters(name.begin(), std::ranges::find_if_not(name, IsIdentStart));
    if (!letters.empty()) return letters;
    switch (const char letter = InstanceDeviceLetter(instance)) {
        case '\0': return "X";
        case 'X': return "U";
        default: return {letter};
    }
}

InstanceNamer::InstanceNamer(const Sheet& sheet) {
    for (const SymbolInstance& instance : sheet.instances) Reserve(instance);
}

void InstanceNamer::GiveNextFreeName(SymbolInstance& instance) {
    const std::string prefix = InstanceNamePrefix(instance);
    // The count stays with the prefix, so a later call goes on from here. With R1 and R2 taken,
    // the first call gives R3.
    int& number = lastNumbers_[prefix];
    do {
        ++number;
    } while (taken_.contains(prefix + std::to_string(number)));
    SetInstanceName(instance, prefix + std::to_string(number));
    Reserve(instance);
}

void InstanceNamer::Reserve(const SymbolInstance& instance) {
    // Both forms are kept, because a name that is free on the sheet can still equal another
    // instance's name in the netlist.
    taken_.emplace(InstanceName(instance));
    taken_.insert(SpiceElementName(instance, InstanceDeviceLetter(instance)));
}

}  // namespace vorna

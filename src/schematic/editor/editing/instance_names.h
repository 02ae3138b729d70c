/// Names for new components: the prefix followed by the lowest number that is free.
#pragma once

#include <unordered_set>

#include "base/text.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// The letters that the instance's name begins with, or else the one that suits its kind.
std::string InstanceNamePrefix(const SymbolInstance& instance);

class InstanceNamer {
public:
    explicit InstanceNamer(const Sheet& sheet);

    /// The name is one that neither the sheet nor this namer has used, in the netlist either.
    void GiveNextFreeName(SymbolInstance& instance);

private:
    void Reserve(const SymbolInstance& instance);

    std::unordered_set<std::string, HashNoCase, EqualNoCase> taken_;
    NameMap<int> lastNumbers_;  ///< By prefix.
};

}  // namespace vorna

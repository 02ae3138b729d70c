/// A schematic and its blocks flattened into components and nets, as every PCB layout lists them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

struct PcbComponent {
    std::string reference;
    std::string value;
    std::string symbolName;
    const SymbolDef* symbol = nullptr;
};

struct PcbConnection {
    std::size_t component = 0;
    int pin = 0;  ///< From 1.
};

struct PcbNet {
    std::string name;
    std::vector<PcbConnection> connections;  ///< By component, then by pin; never empty.
};

/// Components and nets are in the order in which they were met.
struct PcbDesign {
    std::filesystem::path path;  ///< Of the top schematic.
    bool unsaved = false;
    std::vector<PcbComponent> components;
    std::vector<PcbNet> nets;
};

/// Throws `NetlistAbandoned`.
PcbDesign WalkPcbHierarchy(const Sheet& sheet, const std::filesystem::path& directory,
                           const ModelContext& context);

}  // namespace vorna

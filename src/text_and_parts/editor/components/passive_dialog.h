/// The dialog of a placed resistor, capacitor, inductor or ferrite bead.
#pragma once

#include <optional>
#include <string>

#include "text_and_parts/library/parts/part_fields.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

class AppContext;

struct PassiveComponent {
    std::string name;
    PartFields fields = {};
    std::optional<PartRunResults> results = {};
    bool coupled = false;  ///< An inductor that a coupling statement names.
    /// Whether an inductor shows its phase dot; nothing when its symbol cannot be exchanged.
    std::optional<bool> phaseDot = {};
};

/// The component as edited; nothing after Cancel. It loses its manufacturer, part number and type
/// when its values are no longer those of the stock part.
std::optional<PassiveComponent> RunPassiveDialog(PartKind kind, PassiveComponent component,
                                                 AppContext& context);

}  // namespace vorna

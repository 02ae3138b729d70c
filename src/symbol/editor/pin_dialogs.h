/// The two dialogs of a symbol's pins: one pin's properties, and the table of all pins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schematic/model/records/symbol_def.h"

namespace vorna {

struct PinFields {
    std::string label;
    int netlistOrder = 1;
    /// None, Left, Right, Top or Bottom; `vertical` turns it.
    Justification position = Justification::None;
    bool vertical = false;
    int offset = 8;

    friend bool operator==(const PinFields&, const PinFields&) = default;
};

/// The label position of a pin with these fields.
Justification PinLabelPosition(const PinFields& fields);
/// The fields that show a pin.
PinFields FieldsOfPin(const SymbolPin& pin);

/// The edit that had the focus when the dialog was last open, and gets it again.
enum class PinDialogFocus { Label, NetlistOrder, Offset };

/// The fields as they are to be, the label trimmed; nothing after Cancel.
std::optional<PinFields> RunPinPropertiesDialog(const PinFields& fields, PinDialogFocus& focus);

enum class PinColumn { Name, SpiceOrder };
/// By name whatever its case, or by ascending order; pins that compare equal keep their order.
void SortPins(std::vector<SymbolPin>& pins, PinColumn column);

/// The pins with the names, orders and order that the user gave them; nothing when nothing
/// changed or after Cancel.
std::optional<std::vector<SymbolPin>> RunPinListDialog(const std::vector<SymbolPin>& pins);

}  // namespace vorna

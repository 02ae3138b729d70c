/*
 * Gives symbol pins their SPICE order, checks that order, and finds the side of the symbol each
 * pin lies on. An order of 0 means that a pin has none. DefaultPinOrder comes before sorting, and
 * CheckPinOrder relies on sorted pins because it compares only neighbours.
 */
#include "schematic/model/files/symbol_pins.h"

#include <fmt/format.h>

#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/model_host.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// The order of the pins of some devices, by how their names begin.
struct NamedOrder {
    // Each character is a prefix letter to which the rule applies.
    std::string_view letters;
    // A pin whose name starts with the entry at index i gets order i + 1.
    std::array<std::string_view, 4> beginnings;
    // The order for a name that matches no beginning; 0 leaves the pin without one.
    int otherwise;
};

constexpr NamedOrder kNamedOrders[] = {
    {"EGH", {"+", "-", "P", "N"}, 2},
    {"JMZ", {"D", "G", "S", "B"}, 0},
    {"Q", {"C", "B", "E", "S"}, 0},
    {"T", {"I1", "R1", "I2", "R2"}, 0},
};

constexpr std::string_view kPolarizedTwoPinLetters = "DFIV";

bool AnyPinHasOrder(const SymbolDef& symbol) {
    // The order itself serves as the test, so any value but 0 counts.
    return std::ranges::any_of(symbol.pins, &SymbolPin::spiceOrder);
}

int OrderOfName(const NamedOrder& rule, std::string_view name) {
    for (std::size_t i = 0; i < rule.beginnings.size(); ++i) {
        // Case is ignored and the first match wins. With prefix Q a pin "base" matches "B" at
        // index 1 and gets 2; with prefix E an unmatched "x" gets 2 from the fallback.
        if (HasPrefixNoCase(rule.beginnings[i], name)) return static_cast<int>(i) + 1;
    }
    return rule.otherwise;
}

/// What is wrong with the orders of the sorted pins; empty when nothing is.
std::string PinOrderProblem(std::span<const SymbolPin> pins) {
    // Sorted orders 1, 2, 2 report a duplicate 2 at the third pin, while 1, 3 pass because gaps
    // are allowed. A pin without an order is reported before the comparison, so the starting 0
    // never counts as a duplicate.
    int previous = 0;
    for (const SymbolPin& pin : pins) {
        if (pin.spiceOrder == 0) return "Pin order problem";
        if (pin.spiceOrder == previous) return fmt::format("Duplicate pin number: {}", previous);
        previous = pin.spiceOrder;
    }
    return {};
}

Justification EdgeAt(Point point, const Box& box) {
    // Top and bottom are tested first, so a corner belongs to them. The height test lets the pins
    // of a flat symbol fall through to left and right; otherwise all of them would be at the
    // bottom.
    if (box.Height() > 0 && point.y == box.y2) return Justification::Bottom;
    if (box.Height() > 0 && point.y == box.y1) return Justification::Top;
    if (box.Width() > 0 && point.x == box.x1) return Justification::Left;
    if (box.Width() > 0 && point.x == box.x2) return Justification::Right;
    return Justification::None;
}

}  // namespace

void DefaultPinOrder(SymbolDef& symbol, const ModelContext& context) {
    const std::string_view prefix = SymbolPrefix(symbol);
    // A single pin with an order is enough to keep the orders as they were read.
    if (prefix.empty() || AnyPinHasOrder(symbol)) return;
    const char letter = ToUpper(prefix.front());
    std::vector<SymbolPin>& pins = symbol.pins;

    if (pins.size() == 2 && kPolarizedTwoPinLetters.find(letter) != kNotFound) {
        const bool isDorvaneAnode =
            letter == 'D' && context.InDorvaneMode() && EqualsNoCase(pins[0].name, "T1");
        // Only the first pin's name is looked at: without a leading "+" it gets 2 and the other
        // pin 1, whatever that one is called.
        const bool positiveFirst = isDorvaneAnode || pins[0].name.starts_with('+');
        pins[0].spiceOrder = positiveFirst ? 1 : 2;
        pins[1].spiceOrder = positiveFirst ? 2 : 1;
    }
    // No letter of the two-pin devices occurs in these rules, so the orders set above are not
    // overwritten.
    for (const NamedOrder& rule : kNamedOrders) {
        if (rule.letters.find(letter) == kNotFound) continue;
        for (SymbolPin& pin : pins) pin.spiceOrder = OrderOfName(rule, pin.name);
    }
}

void SortPinsByOrder(std::span<SymbolPin> pins) {
    // Pins without an order sort to the front, ahead of those with positive orders.
    std::ranges::stable_sort(pins, {}, &SymbolPin::spiceOrder);
}

void RenumberPins(std::span<SymbolPin> pins) {
    int order = 0;
    for (SymbolPin& pin : pins) pin.spiceOrder = ++order;
}

void CheckPinOrder(const SymbolDef& symbol, const ModelContext& context) {
    const bool suppressed = context.InDorvaneMode() && context.settings.netlist.suppressWarnings;
    // A symbol in which no pin has an order is accepted without a message.
    if (suppressed || !AnyPinHasOrder(symbol)) return;
    const std::string problem = PinOrderProblem(symbol.pins);
    if (problem.empty()) return;
    context.host.ShowMessage(
        fmt::format("Symbol \"{}\" incorrectly defined.\n  {}", symbol.path.string(), problem));
}

void ComputePinSides(SymbolDef& symbol) {
    // The box spans pins and drawn shapes together, so a pin well inside the drawing lies on no
    // edge and gets None.
    Box box;
    for (const SymbolPin& pin : symbol.pins) box.Extend(pin.position);
    for (const auto* shapes : {&symbol.lines, &symbol.rectangles, &symbol.circles}) {
        for (const GraphicShape& shape : *shapes) box.Extend(Box::Spanning(shape.p1, shape.p2));
    }
    for (SymbolPin& pin : symbol.pins) {
        const bool hasLabel = pin.justification != Justification::None;
        // A pin with a label already has a justification to place it by, so its side stays None.
        pin.side = hasLabel ? Justification::None : EdgeAt(pin.position, box);
    }
}

}  // namespace vorna

/// One schematic page in memory. A plain value: a copy shares nothing with its source but the
/// symbol definitions. Members noted as derived are valid after `NormalizeSheet` or reading; an
/// empty net name means "not connected".
#pragma once

#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/power_table.h"
#include "schematic/model/records/attribute.h"
#include "schematic/model/records/graphics.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// A net that lost its name to another when the two were merged.
struct NetRename {
    std::string from;
    std::string to;
};

/// A symbol placed on a sheet.
struct SymbolInstance {
    std::string symbolName;  ///< As in the file: relative to the library, with backslashes.
    /// Not owned: an entry of the `SymbolTable`, or any definition that outlives a preview. Null
    /// while the symbol is missing.
    const SymbolDef* symbol = nullptr;
    InstanceTransform transform;
    std::vector<Attribute> attributes;
    EditMarks marks;

    Box bounds;                         ///< Derived: all that is drawn.
    Box bodyBounds;                     ///< Derived: the same without the attribute texts.
    std::vector<std::string> pinNets;   ///< Derived: in the symbol's pin order; see `PinNet`.
    std::vector<NetRename> netRenames;  ///< Derived: those that touch a V(net) in its attributes.

    double storedEnergy = 0;
    double averagePower = 0;
    std::vector<PinStatistics> runPinData;  ///< Empty without results.
    std::vector<std::string> runNotes;

    Point PinPosition(const SymbolPin& pin) const { return transform.ToSheet(pin.position); }

    /// Safe for any index, also when the symbol has gained pins since the nets were built.
    std::string_view PinNet(std::size_t pin) const {
        return pin < pinNets.size() ? std::string_view(pinNets[pin]) : std::string_view();
    }
};

struct Wire {
    Point p1;
    Point p2;
    std::string net = {};  ///< Derived.
    bool isBus = false;    ///< Derived: the net is one of the sheet's bus labels.
    EditMarks marks = {};
};

enum class PortKind { None, In, Out, BiDir };

/// A net label, a ground flag (named "0") or a port.
struct NetFlag {
    Point position;
    std::string name;
    PortKind portKind = PortKind::None;
    DirectionMask directionMask = 0;  ///< Derived: where wires or a symbol body leave the point.
    bool unconnected = false;         ///< Derived: neither a wire end nor a pin lies there.
    EditMarks marks = {};

    bool IsPort() const { return portKind != PortKind::None; }
};

/// Leads one conductor out of a bus; p1 lies on the bus.
struct BusTap {
    Point p1;
    Point p2;
    EditMarks marks = {};
};

/// A junction: three or more wire ends or pins meet here.
struct ConnectionPoint {
    Point position;
    EditMarks marks = {};
};

/// Two different labels found on one net.
struct ShortedLabelPair {
    std::string first;
    std::string second;
};

struct Sheet : Graphics {
    std::filesystem::path path;
    bool fromFile = false;
    int width = 880;
    int height = 680;
    /// The pin names of the block symbol that this sheet implements. They win when nets are named.
    std::vector<std::string> portBindings;

    std::vector<SymbolInstance> instances;
    std::vector<Wire> wires;
    std::vector<NetFlag> flags;
    std::vector<BusTap> busTaps;

    Box bounds = {-1, -1, 301, 501};             ///< Derived.
    std::vector<ConnectionPoint> junctions;      ///< Derived.
    std::vector<ShortedLabelPair> shortedPairs;  ///< Derived.
    std::vector<std::string> generatedNames;     ///< Derived: N001, P001 and their kin.
    std::vector<std::string> busLabels;          ///< Derived: the nets that are buses, sorted.

    double measurementInterval = 0;  ///< Of the run whose results the instances carry.
};

/// Calls `visit` with each list of records that carry marks.
template <class AnySheet, class Visitor>
requires std::same_as<std::remove_const_t<AnySheet>, Sheet>
void ForEachItemList(AnySheet& sheet, Visitor visit) {
    visit(sheet.instances);
    visit(sheet.flags);
    visit(sheet.texts);
    visit(sheet.lines);
    visit(sheet.rectangles);
    visit(sheet.circles);
    visit(sheet.arcs);
    visit(sheet.wires);
    visit(sheet.busTaps);
    visit(sheet.junctions);
}

/// Calls `visit(index, pin, position)` for each pin of the instance to which a wire can connect.
template <class Visitor>
void ForEachWireablePin(const SymbolInstance& instance, Visitor visit) {
    if (!instance.symbol) return;
    const std::vector<SymbolPin>& pins = instance.symbol->pins;
    for (std::size_t index = 0; index < pins.size(); ++index) {
        if (pins[index].IsWireable()) visit(index, pins[index], instance.PinPosition(pins[index]));
    }
}

}  // namespace vorna

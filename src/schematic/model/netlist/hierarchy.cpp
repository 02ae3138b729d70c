/*
 * Fetches and checks the sheet behind a block, and expands bus and array names into single names.
 * `LoadBlockSheet` takes the sheet from an open document or from disk and passes it through
 * `BindPorts`, so the caller gets its own copy with ports set; the two check functions read a
 * sheet without changing it. The name functions share one limit on how many names may come out.
 * `NetsOnBusPin` builds on `ConductorsOf` to match a pin's conductors with nets by position.
 */
#include "schematic/model/netlist/hierarchy.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/files/schematic_files.h"
#include "schematic/model/netlist/netlist_error.h"
#include "schematic/model/nets/bus_names.h"
#include "schematic/model/nets/normalize.h"
#include "schematic/model/records/sheet_operations.h"

namespace vorna {
namespace {

// A walk over the pins writes a filler for each number skipped, so this also bounds how long one
// mistyped number can make a line.
constexpr int kMaxSpiceOrder = 4096;

std::vector<std::string> WithinBusLimit(std::optional<std::vector<std::string>> expanded,
                                        std::string_view name) {
    if (!expanded) {
        ThrowNetlistError(fmt::format("{} stands for more than {} names.", name, kMaxBusWidth));
    }
    // The explicit move is needed because the vector sits inside the optional and would otherwise
    // be copied.
    return std::move(*expanded);
}

/// The net of the last wire that ends at a flag of that name; empty when there is none.
std::string_view NetUnderFlag(const Sheet& sheet, std::string_view name) {
    std::unordered_set<Point> flagged;
    for (const NetFlag& flag : sheet.flags) {
        if (EqualsNoCase(flag.name, name)) flagged.insert(flag.position);
    }
    // The view points into the sheet's wires, so the sheet must outlive the result.
    std::string_view net;
    for (const Wire& wire : sheet.wires) {
        const bool touches = flagged.contains(wire.p1) || flagged.contains(wire.p2);
        if (touches && !wire.net.empty()) net = wire.net;
    }
    return net;
}

/// "[2]" of "A[2]"; empty for a name without brackets.
std::string_view LastBracketGroup(std::string_view name) {
    std::string_view group;
    for (std::size_t open = 0; open < name.size(); ++open) {
        const std::size_t close = BracketGroupEnd(name, open);
        if (close == kNotFound) continue;
        group = name.substr(open, close - open + 1);
        // Going on from the closing bracket keeps brackets inside a group from counting as groups:
        // "A[1][2]" gives "[2]".
        open = close;
    }
    return group;
}

}  // namespace

// The text is read here, so the keeper must exist before the first change to the status line. Its
// destructor also runs when `NetlistAbandoned` passes through.
StatusTextKeeper::StatusTextKeeper(ModelHost& host) : host_(host), text_(host.StatusText()) {}

StatusTextKeeper::~StatusTextKeeper() {
    host_.ShowStatusText(text_);
}

void CheckSheetSymbols(const Sheet& sheet) {
    for (const SymbolInstance& instance : sheet.instances) {
        // This must come first, as the loop over the pins below dereferences the symbol.
        if (!instance.symbol) {
            ThrowNetlistError(fmt::format("{}: Missing symbol \"{}\"", InstanceName(instance),
                                          instance.symbolName));
        }
        for (const SymbolPin& pin : instance.symbol->pins) {
            if (pin.spiceOrder <= kMaxSpiceOrder) continue;
            ThrowNetlistError(fmt::format("{}: Pin number {} is higher than {}",
                                          InstanceName(instance), pin.spiceOrder, kMaxSpiceOrder));
        }
    }
}

void BindPorts(Sheet& sheet, const SymbolDef& symbol, const ModelContext& context) {
    // Old bindings would otherwise stay in front of the new ones. A symbol without pins leaves the
    // sheet's bindings as they were. Normalising comes last, so that it works on the final ports.
    if (!symbol.pins.empty()) sheet.portBindings.clear();
    for (const SymbolPin& pin : symbol.pins) sheet.portBindings.push_back(pin.name);
    NormalizeSheet(sheet, context);
}

Sheet LoadBlockSheet(const std::filesystem::path& file, const SymbolDef& symbol,
                     const ModelContext& context) {
    context.host.ShowStatusText("Reading " + file.string());
    std::optional<Sheet> sheet;
    // An open document counts with its unsaved edits, but it may not know that it is a block.
    if (const Sheet* open = context.host.FindOpenSchematicSheet(file)) {
        // Binding the ports changes the sheet, so it must work on a copy and not on the document
        // being edited.
        sheet = CopySheet(*open);
    } else {
        sheet = LoadSchematic(file.parent_path(), file, context).sheet;
    }
    if (!sheet) throw NetlistAbandoned();
    BindPorts(*sheet, symbol, context);
    return std::move(*sheet);
}

std::vector<PortProblem> CheckBlockPorts(const Sheet& sheet, const SymbolDef& symbol) {
    std::unordered_set<std::string_view, HashNoCase, EqualNoCase> nets;
    for (const Wire& wire : sheet.wires) nets.insert(wire.net);
    for (const SymbolInstance& instance : sheet.instances) {
        nets.insert(instance.pinNets.begin(), instance.pinNets.end());
    }
    std::vector<PortProblem> problems;
    for (const SymbolPin& pin : symbol.pins) {
        // Names are compared without regard to case. Unnamed pins and bus pins are passed over, so
        // a bus pin that meets nothing isn't reported.
        if (pin.name.empty() || IsBusName(pin.name) || nets.contains(pin.name)) continue;
        if (const std::string_view net = NetUnderFlag(sheet, pin.name); net.empty()) {
            problems.push_back({"Unused port: " + pin.name});
        } else {
            // The flag is there, but its wire bears another name: a pin "OUT" whose flag sits on
            // net "VDD" gives "Port OUT is shorted to VDD". This is marked as an error; an unused
            // port isn't.
            problems.push_back({fmt::format("Port {} is shorted to {}", pin.name, net), true});
        }
    }
    return problems;
}

std::vector<std::string> ConductorsOf(std::string_view name) {
    if (!IsBusName(name)) return {std::string(name)};
    return WithinBusLimit(ExpandBusNames(name), name);
}

std::vector<std::string> MembersOf(std::string_view elementName) {
    if (!IsBusName(elementName)) return {std::string(elementName)};
    return WithinBusLimit(ExpandBusMember(elementName), elementName);
}

std::vector<std::string> NetsOnBusPin(std::string_view pinName, std::string_view net) {
    const std::vector<std::string> conductors = ConductorsOf(pinName);
    std::vector<std::string> nets;
    if (IsBusName(net)) {
        nets = ConductorsOf(net);
    } else if (!net.empty()) {
        // A conductor without brackets of its own takes the first number from its place on that
        // no other conductor of the pin has, so that A[2:3],clk doesn't join clk to A[2].
        std::unordered_set<std::string> taken;
        // All bracketed conductors are entered before any net is given out, because an unnumbered
        // one may come first: for "clk,A[0:1]" on net "D", clk must skip D[0] and D[1] and gets
        // D[2].
        for (const std::string& conductor : conductors) {
            taken.emplace(fmt::format("{}{}", net, LastBracketGroup(conductor)));
        }
        for (const std::string& conductor : conductors) {
            if (const std::string_view group = LastBracketGroup(conductor); !group.empty()) {
                nets.push_back(fmt::format("{}{}", net, group));
                continue;
            }
            // For a pin "A[2:3],clk" on net "D" the first two get D[2] and D[3]. The search for
            // clk starts at 2, its own place, finds 2 and 3 taken and ends at D[4].
            std::size_t number = nets.size();
            while (!taken.emplace(fmt::format("{}[{}]", net, number)).second) ++number;
            nets.push_back(fmt::format("{}[{}]", net, number));
        }
    }
    // Callers count on one entry per conductor. A net with fewer conductors than the pin, or no
    // net at all, leaves empty entries at the end; surplus conductors of a wider net are dropped.
    nets.resize(conductors.size());
    return nets;
}

}  // namespace vorna

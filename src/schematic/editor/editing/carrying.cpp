/*
 * Copies marked records, moves them and finally makes them part of the sheet. The marks steer all
 * of it: a marked record moves and turns as a whole, while one with following points is only
 * stretched. Copies arrive in transit, which lets SettleSheet remove them if the edit is
 * abandoned. PutDownCarried ends the operation and has to lift that state before it settles the
 * sheet.
 */
#include "schematic/editor/editing/carrying.h"

#include <unordered_set>

#include "schematic/editor/document/sheet_undo_stack.h"
#include "schematic/editor/editing/instance_names.h"
#include "schematic/editor/editing/record_points.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/layout/window_placement.h"
#include "schematic/model/records/sheet_operations.h"

namespace vorna {
namespace {

/// Calls `visit` with each list of `target` and the same list of `source`.
void ForEachListPair(Sheet& target, const Sheet& source, auto visit) {
    visit(target.instances, source.instances);
    visit(target.flags, source.flags);
    visit(target.texts, source.texts);
    visit(target.lines, source.lines);
    visit(target.rectangles, source.rectangles);
    visit(target.circles, source.circles);
    visit(target.arcs, source.arcs);
    visit(target.wires, source.wires);
    visit(target.busTaps, source.busTaps);
    visit(target.junctions, source.junctions);
}

void MarkFreeFlags(Sheet& carried) {
    std::unordered_set<Point> connections;
    // Only wire ends and wireable pins count as connections; a flag halfway along a wire is shown
    // as unconnected.
    for (const Wire& wire : carried.wires) connections.insert({wire.p1, wire.p2});
    for (const SymbolInstance& instance : carried.instances) {
        ForEachWireablePin(instance, [&](std::size_t, const SymbolPin&, Point position) {
            connections.insert(position);
        });
    }
    for (NetFlag& flag : carried.flags) flag.unconnected = !connections.contains(flag.position);
}

/// Forgets all that an instance owes to its place in a circuit.
void Detach(SymbolInstance& instance) {
    instance.pinNets.clear();
    instance.netRenames.clear();
    instance.runPinData.clear();
    instance.runNotes.clear();
    instance.averagePower = instance.storedEnergy = 0;
    for (Attribute& attribute : instance.attributes) attribute.window.marks = {};
}

// True when a visible attribute has no counterpart in the symbol, so that the symbol holds no
// window for it.
bool HasOwnAttributeWindow(const SymbolInstance& instance) {
    return instance.symbol && std::ranges::any_of(instance.attributes, [&](const Attribute& own) {
               return own.window.IsVisible() && !FindSymbolAttribute(*instance.symbol, own.id);
           });
}

// What a turn does to a record besides moving its points.

void Turn(SymbolInstance& instance, Orientation turn) {
    instance.transform.orientation = Compose(instance.transform.orientation, turn);
    // A plain mirroring doesn't count as a rotation. Any other turn resets the attribute windows,
    // unless the instance has a visible one of its own; then all keep their places relative to the
    // symbol.
    const bool rotated = turn != Orientation::R0 && turn != Orientation::M0;
    if (rotated && !HasOwnAttributeWindow(instance)) ResetAttributeWindows(instance);
}

void Turn(NetFlag& flag, Orientation turn) {
    flag.directionMask = OrientSideMask(flag.directionMask, turn);
}

void Turn(SchematicText& text, Orientation turn) {
    text.justification = OrientJustification(text.justification, turn);
}

void Turn(GraphicArc& arc, Orientation turn) {
    // Mirroring reverses the sense in which an arc runs from start to end, so the ends are
    // exchanged to keep the same part of the curve.
    if (IsMirrored(turn)) std::swap(arc.p3, arc.p4);
}

void DisplaceMarkedWindows(SymbolInstance& instance, const Displacement& displacement) {
    const Orientation own = instance.transform.orientation;
    for (Attribute& attribute : instance.attributes) {
        AttributeWindow& window = attribute.window;
        if (!window.marks.marked) continue;
        // Window positions are relative to the symbol, whereas the shift is in sheet directions.
        // On an instance turned by half a circle, a shift of (16, 0) has to be added as (-16, 0).
        window.position += InverseOrientPoint(displacement.shift, own);
        // The justification is brought to the sheet, turned there, and brought back. Without a
        // turn the two conversions cancel out.
        window.justification = UnorientJustification(
            OrientJustification(window.justification, Compose(own, displacement.turn)), own);
    }
}

void Displace(auto& record, const Displacement& displacement) {
    const EditMarks& marks = record.marks;
    // Such a record stays where it is, even if it is marked.
    if (marks.drawnNormally) return;
    ForEachPoint(record, [&](std::size_t index, Point& point) {
        // A wire with one following end is stretched: that end moves and the other stays.
        if (marks.marked || marks.pointFollows[index]) point = displacement.MoveCarriedPoint(point);
    });
    // Record types without a Turn overload, such as wires, are fully described by their points. A
    // record that merely has following points isn't turned either.
    if constexpr (requires { Turn(record, displacement.turn); }) {
        if (marks.marked) Turn(record, displacement.turn);
    }
}

}  // namespace

Sheet CarriedRecords(const Sheet& sheet) {
    Sheet carried;
    ForEachListPair(carried, sheet, [](auto& copies, const auto& records) {
        std::ranges::copy_if(records, std::back_inserter(copies), [](const auto& record) {
            return record.marks.marked || record.marks.AnyPointFollows();
        });
    });
    // This runs on the copy, so a label whose wire stays behind counts as unconnected.
    MarkFreeFlags(carried);
    return carried;
}

void AppendCopies(Sheet& sheet, Sheet source) {
    // Names are chosen against those in the target sheet, before any copy is added to it. The
    // source was passed by value, so the renaming doesn't reach the caller's sheet.
    InstanceNamer namer(sheet);
    for (SymbolInstance& instance : source.instances) {
        Detach(instance);
        namer.GiveNextFreeName(instance);
    }
    ForEachListPair(sheet, source, [](auto& records, const auto& originals) {
        for (const auto& original : originals) {
            if (!original.marks.marked) continue;
            // Fresh marks replace those of the original, so that no following points or other edit
            // state come along.
            records.emplace_back(original).marks = {.marked = true, .inTransit = true};
        }
    });
}

void DisplaceCarried(Sheet& sheet, const Displacement& displacement) {
    // Windows go first, because their conversion needs the orientation that the instance has
    // before Displace turns it.
    for (SymbolInstance& instance : sheet.instances) DisplaceMarkedWindows(instance, displacement);
    ForEachItemList(sheet, [&](auto& records) {
        for (auto& record : records) Displace(record, displacement);
    });
}

void PutDownCarried(Sheet& sheet, const Displacement& displacement) {
    DisplaceCarried(sheet, displacement);
    // The marks select what is deleted, so this has to come before SettleSheet clears them.
    DeleteMarkedItems(sheet, &EditMarks::cutForDrag);
    // A stretched wire can shrink to nothing: with ends at (0, 0) and (16, 0), a second end that
    // follows a shift of (-16, 0) lands on the first.
    std::erase_if(sheet.wires, [](const Wire& wire) { return wire.p1 == wire.p2; });
    ForEachItemList(sheet, [](auto& records) {
        // SettleSheet erases whatever is in transit, so without this step the records just put
        // down would vanish.
        for (auto& record : records) record.marks.inTransit = false;
    });
    SettleSheet(sheet);
}

}  // namespace vorna

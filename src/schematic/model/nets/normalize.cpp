/*
 * Runs the steps that turn edited wiring into clean wires, named nets and fresh derived
 * attributes. NormalizeSheet goes through all of them, RebuildConnections covers the part from
 * junctions to pin nets, and TidySheet leaves wires and nets untouched. The steps work on the
 * sheet in place and build on one another, so their order matters.
 */
#include "schematic/model/nets/normalize.h"

#include "schematic/model/attributes/derived_attributes.h"
#include "schematic/model/layout/bounds.h"
#include "schematic/model/nets/bus_names.h"
#include "schematic/model/nets/connectivity.h"
#include "schematic/model/nets/coupled_inductors.h"
#include "schematic/model/nets/wire_cleanup.h"
#include "schematic/model/records/sheet_operations.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

void CleanUpWiring(Sheet& sheet, const ModelContext& context, DoubledWires doubled) {
    DropDuplicateFlags(sheet);
    DropDuplicateBusTaps(sheet);
    // Splitting comes before the search for doubled wires, which compares whole segments. A wire
    // from 0 to 10 and another from 0 to 5 share a segment only once the first is cut at 5.
    SplitWiresAtConnectionPoints(sheet);
    DropWiresOnBusTaps(sheet);
    if (doubled == DoubledWires::RemoveBoth) {
        DropDoubledWires(sheet);
    } else {
        OrientSortUniqueWires(sheet);
    }
    // Joining has to follow the removal of repeats, because an extra copy ending at a seam would
    // count as a third occupant and prevent the join.
    JoinContinuingWires(sheet);
    if (!context.settings.drafting.allowDirectPinShorts && !context.InProjectMode()) {
        DeleteWiresBetweenOwnPins(sheet);
    }
}

void RefreshDerivedAttributes(Sheet& sheet, const ModelContext& context) {
    for (SymbolInstance& instance : sheet.instances) ComputeDerivedAttributes(instance, context);
}

}  // namespace

void NormalizeSheet(Sheet& sheet, const ModelContext& context, DoubledWires doubled) {
    DropEmptyTexts(sheet);
    CleanUpWiring(sheet, context, doubled);
    RebuildConnections(sheet, context);
    MergeShortedNets(sheet, JumperMerging::All, context.project);
    MarkCoupledInductors(sheet, context);
    // MergeShortedNets clears the derived texts and MarkCoupledInductors may change symbols, so
    // the refresh runs after both.
    RefreshDerivedAttributes(sheet, context);
    MarkBusWires(sheet);
}

void RebuildConnections(Sheet& sheet, const ModelContext& context) {
    BuildConnectionPoints(sheet);
    ComputeFlagDirections(sheet);
    ComputeSheetBounds(sheet, context);
    AssignNetNames(sheet, context.project);
    AssignPinNets(sheet);
}

void TidySheet(Sheet& sheet, const ModelContext& context) {
    DropEmptyTexts(sheet);
    ComputeSheetBounds(sheet, context);
    MarkCoupledInductors(sheet, context);
    RefreshDerivedAttributes(sheet, context);
}

}  // namespace vorna

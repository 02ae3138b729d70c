/*
 * Assembles the schematic window from commands and attached collaborators for editing, running and
 * probing, which do the work; the view itself only supplies the context menu.
 */
#include "schematic/editor/asc_view.h"

#include "schematic/editor/document/asc_doc.h"
#include "schematic/editor/probing/prober.h"
#include "schematic/editor/properties/item_editor.h"
#include "schematic/editor/properties/net_menu.h"
#include "schematic/editor/running/sheet_runner.h"
#include "schematic/editor/schematic_window.h"
#include "schematic/editor/tools/editing_commands.h"
#include "schematic/editor/tools/netlist_export.h"
#include "schematic/editor/tools/simulation_command.h"

namespace vorna {

/// Each collaborator is attached here, and binds its own commands.
CAscView::CAscView(CAscDoc& document) : CDrxView(document) {
    // Editing.
    BindEditingCommands(*this);
    // Has to exist before the item editor and the prober, which both take a reference to this one
    // menu.
    NetMenu& netMenu = Attach<NetMenu>();
    Attach<ItemEditor>(netMenu);

    // Running and probing.
    Attach<SheetRunner>();
    BindSimulationCommand(*this);
    BindNetlistExport(*this);
    Attach<Prober>(netMenu);
}

MenuItems CAscView::ContextMenuItems() const {
    return SchematicContextMenu();
}

}  // namespace vorna

/*
 * Assembles the demo window like a schematic window, but with DemoRunner in charge of the runs.
 */
#include "schematic/editor/demo/xp_view.h"

#include "schematic/editor/demo/demo_runner.h"
#include "schematic/editor/demo/demo_window.h"
#include "schematic/editor/demo/xp_doc.h"
#include "schematic/editor/probing/prober.h"
#include "schematic/editor/properties/item_editor.h"
#include "schematic/editor/properties/net_menu.h"
#include "schematic/editor/tools/editing_commands.h"

namespace vorna {

CXpView::CXpView(CXpDoc& document)
    : CDrxView(document), runner_([this, &document]() -> DemoRunner& {
          // `runner_` is a reference and must be bound in the initializer list, so all
          // collaborators are attached there. The net menu precedes the item editor and the
          // prober, which refer to it.
          BindEditingCommands(*this);
          NetMenu& netMenu = Attach<NetMenu>();
          Attach<ItemEditor>(netMenu);
          DemoRunner& runner = Attach<DemoRunner>(document);
          Attach<Prober>(netMenu);
          return runner;
      }()) {
    Picture().reports.efficiency.Toggle();
}

MenuItems CXpView::ContextMenuItems() const {
    return DemoContextMenu();
}

}  // namespace vorna

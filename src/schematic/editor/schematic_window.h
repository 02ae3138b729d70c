/// The schematic window as the application knows it: its menus, toolbar and keys, and its template.
#pragma once

#include "platform/commands/window_layout.h"

namespace vorna {

class AppContext;

WindowLayout SchematicWindowLayout();
/// For a right click on the empty sheet.
MenuItems SchematicContextMenu();

/// The parts that the window of a demo circuit shares.
MenuItems SchematicEditMenu();
MenuItems SchematicViewMenu();
MenuItem EfficiencyMenu();
MenuItem MarchingMenu();

void RegisterSchematicWindow(AppContext& context);

}  // namespace vorna

/// The schematic window as the application knows it: its menus, toolbar and keys, and its template.
#pragma once

#include "platform/commands/window_layout.h"

namespace vorna {

class AppContext;

WindowLayout SchematicWindowLayout();
/// For a right click on the empty sheet.
MenuItems SchematicContextMenu();

void RegisterSchematicWindow(AppContext& context);

}  // namespace vorna

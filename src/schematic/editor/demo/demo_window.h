/// The window of a demo circuit as the application knows it: the schematic window's menus with
/// the experiments in place of free analyses, and its template.
#pragma once

#include "platform/commands/window_layout.h"

namespace vorna {

class AppContext;

WindowLayout DemoWindowLayout();
/// For a right click on the empty sheet.
MenuItems DemoContextMenu();

void RegisterDemoWindow(AppContext& context);

}  // namespace vorna

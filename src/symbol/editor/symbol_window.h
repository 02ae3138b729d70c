/// The symbol window as the application knows it: its menus, toolbar and keys, and its template.
#pragma once

#include "platform/commands/window_layout.h"

namespace vorna {

class AppContext;

WindowLayout SymbolWindowLayout();

void RegisterSymbolWindow(AppContext& context);

}  // namespace vorna

/// The menus, the toolbar and the keys of the waveform window.
#pragma once

#include "platform/commands/window_layout.h"

namespace vorna {

class AppContext;

/// The pop-up menu of a pane.
MenuItems PanePopupItems();

void RegisterWaveformTemplate(AppContext& context);

}  // namespace vorna

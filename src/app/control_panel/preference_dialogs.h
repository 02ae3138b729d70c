/// Runs the dialogs that edit the settings, and tells the open windows what has changed.
#pragma once

#include "app/palette/palette_items.h"
#include "settings/shortcut_actions.h"

class QWidget;

namespace vorna {

class AppContext;

void ShowControlPanel(AppContext& context);

/// Opens the palette editor on the tab of the active window.
void ShowColorPreferences(AppContext& context);

void EditColors(AppContext& context, PaletteTab tab, QWidget* parent = nullptr);
void EditShortcuts(AppContext& context, ShortcutScope tab, QWidget* parent = nullptr);

}  // namespace vorna

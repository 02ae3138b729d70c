/*
 * Each function builds a modal dialog on the stack, runs it and passes on the news of changed
 * settings. The control panel sends that notice itself, the palette dialog gets it as a callback,
 * and the shortcut dialog leaves it to the caller.
 */
#include "app/control_panel/preference_dialogs.h"

#include "app/control_panel/option_sheet.h"
#include "app/palette/color_palette_dialog.h"
#include "shell/app_context.h"
#include "shell/shortcuts/shortcut_map_dialog.h"

namespace vorna {
namespace {

constexpr std::pair<TemplateId, PaletteTab> kTabOfTemplate[] = {
    {TemplateId::Schematic, PaletteTab::Schematic},
    {TemplateId::Symbol, PaletteTab::Schematic},
    {TemplateId::Demo, PaletteTab::Schematic},
    {TemplateId::Netlist, PaletteTab::Netlist},
    {TemplateId::DiodeLibrary, PaletteTab::Netlist},
    {TemplateId::MosfetLibrary, PaletteTab::Netlist},
    {TemplateId::BipolarLibrary, PaletteTab::Netlist},
    {TemplateId::JfetLibrary, PaletteTab::Netlist},
    {TemplateId::PlotDefinitions, PaletteTab::Netlist},
};

// Picks the tab by the identity of the active document's template. With no document open, or with
// a template that the table does not list, it falls back to the waveform tab.
PaletteTab TabOfActiveWindow(const AppContext& context) {
    const Document* active = context.Documents().ActiveDocument();
    for (const auto& [id, tab] : kTabOfTemplate) {
        if (active != nullptr && &active->Template() == context.Template(id)) return tab;
    }
    return PaletteTab::Waveform;
}

}  // namespace

void ShowControlPanel(AppContext& context) {
    CSimOptionSheet sheet(context);
    sheet.Run();
    // Runs after OK and Cancel alike, since the solver list on the SPICE page calls
    // ShowSolverPaneFor as soon as its choice changes, before anything is stored.
    context.Status().ShowSolverPane();
}

void ShowColorPreferences(AppContext& context) {
    EditColors(context, TabOfActiveWindow(context));
}

void EditColors(AppContext& context, PaletteTab tab, QWidget* parent) {
    ColorPaletteDialog dialog(
        context.Settings(), tab, [&context] { context.NotifySettingsChanged(); }, parent);
    dialog.Run();
}

void EditShortcuts(AppContext& context, ShortcutScope tab, QWidget* parent) {
    KeyboardShortcutMapDialog dialog(context.Settings().shortcuts, tab, parent);
    // A dialog that was not accepted sends no notice.
    if (dialog.Run()) context.NotifySettingsChanged();
}

}  // namespace vorna

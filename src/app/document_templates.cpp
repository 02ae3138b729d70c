/*
 * Calls the registration function of each kind of window once, in the order of a list.
 */
#include "app/document_templates.h"

#include "schematic/editor/demo/demo_window.h"
#include "schematic/editor/schematic_window.h"
#include "shell/app_context.h"
#include "symbol/editor/symbol_window.h"
#include "text_and_parts/editor/parts/part_library_windows.h"
#include "text_and_parts/editor/text/netlist_window.h"
#include "text_and_parts/editor/text/text_library_window.h"
#include "waveform/viewer/commands/plot_menus.h"

namespace vorna {

// Has to run before code that looks templates up by their id, such as File Open, can find them.
void RegisterDocumentTemplates(AppContext& context) {
    using Registration = void (*)(AppContext&);
    // A new kind of window needs its function added here; all of them share one signature, so the
    // loop needs no special cases.
    const std::vector<Registration> registrations = {
        // Schematics and demo circuits.
        RegisterSchematicWindow,
        RegisterDemoWindow,

        // Netlists, model libraries and plot definitions.
        RegisterNetlistWindow,
        RegisterTextLibraryWindows,

        // Waveforms.
        RegisterWaveformTemplate,

        // Part libraries.
        RegisterPartLibraryWindows,

        // Symbols.
        RegisterSymbolWindow,
    };
    for (const Registration registration : registrations) registration(context);
}

}  // namespace vorna

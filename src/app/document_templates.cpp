#include "app/document_templates.h"

#include "schematic/editor/schematic_window.h"
#include "shell/app_context.h"

namespace vorna {

void RegisterDocumentTemplates(AppContext& context) {
    using Registration = void (*)(AppContext&);
    const std::vector<Registration> registrations = {
        // Schematics and demo circuits.
        RegisterSchematicWindow,

        // Netlists, model libraries and plot definitions.

        // Waveforms.

        // Part libraries.

        // Symbols.
    };
    for (const Registration registration : registrations) registration(context);
}

}  // namespace vorna

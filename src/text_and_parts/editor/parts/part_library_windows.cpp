/*
 * Registers one window template for each kind of part, all with the same layout. The factory
 * copies the kind, which changes with every loop pass, but refers to the context, so the context
 * must outlive the registered templates.
 */
#include "text_and_parts/editor/parts/part_library_windows.h"

#include "shell/app_context.h"
#include "text_and_parts/editor/parts/part_library_commands.h"
#include "text_and_parts/editor/parts/part_library_document.h"

namespace vorna {

void RegisterPartLibraryWindows(AppContext& context) {
    constexpr std::pair<TemplateId, PartKind> kKinds[] = {
        {TemplateId::CapacitorLibrary, PartKind::Capacitor},
        {TemplateId::InductorLibrary, PartKind::Inductor},
        {TemplateId::FerriteBeadLibrary, PartKind::FerriteBead},
        {TemplateId::ResistorLibrary, PartKind::Resistor},
    };
    for (const auto& [id, kind] : kKinds) {
        context.RegisterTemplate(id, PartLibraryWindowLayout(), [&context, kind] {
            return std::make_unique<PartLibraryDocument>(context, kind);
        });
    }
}

}  // namespace vorna

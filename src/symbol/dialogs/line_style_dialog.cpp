/*
 * A single form with one style list serves both the style of new shapes and the edit of an
 * existing shape. The form writes into a LineStyle that its creator owns, and the functions below
 * turn that variable and the result of Run into an optional.
 */
#include "symbol/dialogs/line_style_dialog.h"

#include "platform/dialogs/form.h"
#include "shell/app_context.h"
#include "shell/controls/line_style_combo.h"

namespace vorna {
namespace {

// Keeps a reference to `style` in its field, so the variable must outlive the dialog.
class LineStyleDialog : public FormDialog {
public:
    LineStyleDialog(LineStyle& style, const ProfileSettings& settings) : FormDialog("Line Style") {
        auto* combo = Body().Add("Line Style:", new LineStyleCombo(settings));
        // The list index is used as the enum value in both directions, so the entries of the combo
        // must follow the order of LineStyle.
        Fields().Add({combo, [combo, &style] { combo->setCurrentIndex(static_cast<int>(style)); },
                      [combo, &style] { style = ClampLineStyle(combo->currentIndex()); }});
    }
};

}  // namespace

std::optional<LineStyle> RunLineStyleDialog(LineStyle style, const ProfileSettings& settings) {
    // The condition is evaluated first, so `style`, the function's own copy, already holds the
    // choice when it is wrapped.
    return LineStyleDialog(style, settings).Run() ? std::optional(style) : std::nullopt;
}

bool ChooseNewShapeStyle(AppContext& app) {
    // A reference into the shared object: the assignment below is what later shapes see.
    LineStyle& style = app.Shared<NewShapeStyle>().style;
    const std::optional<LineStyle> chosen = RunLineStyleDialog(style, app.Settings());
    if (chosen) style = *chosen;
    return chosen.has_value();
}

std::optional<ShapeEdit> RunShapeStyleDialog(LineStyle style, const ProfileSettings& settings) {
    ShapeEdit edit = {style};
    LineStyleDialog dialog(edit.style, settings);
    // Deleting closes the dialog through accept, so Run reports success and the flag tells it
    // apart from OK.
    dialog.AddButton("Delete this Object", [&] {
        edit.deleteRequested = true;
        dialog.accept();
    });
    // OK with the style left as it was counts as no change, which spares the caller an empty undo
    // step. A delete request counts whatever the style.
    const bool changes = dialog.Run() && (edit.deleteRequested || edit.style != style);
    return changes ? std::optional(edit) : std::nullopt;
}

}  // namespace vorna

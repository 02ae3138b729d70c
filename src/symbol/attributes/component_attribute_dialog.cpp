/*
 * Runs the attribute editor on rows made from a copy of the requested instance. The editor writes
 * into these rows, and after each edit in a project mode their derived values are worked out
 * again. The copied instance keeps its old state until the dialog is accepted, so it serves both
 * as the base for deriving and as the source of the old name. Only then are the rows applied to it
 * and its attributes handed back.
 */
#include "symbol/attributes/component_attribute_dialog.h"

#include "platform/qt_text.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/attributes/attribute_access.h"
#include "shell/app_context.h"
#include "symbol/attributes/attribute_editor.h"
#include "symbol/dialogs/button_rows.h"
#include "symbol/dialogs/instance_name_check.h"
#include "symbol/dialogs/open_buttons.h"

namespace vorna {
namespace {

/// Kept from one opening to the next.
struct AttributeEditorMemory {
    explicit AttributeEditorMemory(AppContext&) {}

    bool listAll = false;
};

std::vector<AttributeList::Column> Columns(bool withDerived) {
    // The shares add up to 120 either way: 30 + 82 + 8, or 30 + 41 + 41 + 8. Visible has to stay
    // last, because AttributeEditor looks for it there.
    std::vector<AttributeList::Column> columns = {
        {AttributeColumn::Name, "Attribute", 30},
        {AttributeColumn::Value, "Value", withDerived ? 41 : 82}};
    if (withDerived) columns.push_back({AttributeColumn::Derived, "Derived Value", 41});
    columns.push_back({AttributeColumn::Visible, "Vis.", 8});
    return columns;
}

void OfferSpiceModels(AttributeEditor& editor, const ComponentAttributeRequest& request) {
    QStringList choices;
    for (const std::string& choice : request.spiceModelChoices) choices << ToQString(choice);
    const std::string_view present =
        InstanceAttributeText(request.instance, AttributeId::SpiceModel);
    // A combo box could not show a present value that is not among its choices, so in that case
    // SpiceModel stays in the line edit. Case is ignored, as in the editor's own search.
    if (choices.contains(ToQString(present), Qt::CaseInsensitive)) editor.OfferSpiceModels(choices);
}

void RememberListAll(QCheckBox& box, bool& remembered) {
    // The editor has already connected the box to its list, so a remembered tick also refills the
    // list.
    box.setChecked(remembered);
    QObject::connect(&box, &QCheckBox::toggled, [&remembered](bool on) { remembered = on; });
}

}  // namespace

std::optional<ComponentAttributeResult> RunComponentAttributeDialog(
    const ComponentAttributeRequest& request, AppContext& app) {
    const ModelContext& model = app.Shared<ModelServices>().Context();
    const bool inProjectMode = model.InProjectMode();
    SymbolInstance instance = request.instance;
    std::vector<AttributeRow> rows = InstanceAttributeRows(instance, inProjectMode);
    // The lambdas hold references to rows and instance, which are declared before the dialog and
    // so outlive it.
    const auto derive = [&] {
        if (inProjectMode) DeriveAttributeRows(rows, instance, model);
    };
    const auto editedName = [&] {
        // The row is looked up anew each time, because a click in the list's header reorders the
        // rows.
        return std::ranges::find(rows, AttributeId::InstName, &AttributeRow::id)->value;
    };
    // Fills the derived values before the editor first shows the rows.
    derive();

    ComponentAttributeResult result;
    FormDialog dialog("Component Attribute Editor");
    AddOpenButtons(
        dialog, {instance.symbol ? instance.symbol->path : "", request.schematicPath, editedName},
        result.open);
    auto* editor = dialog.Body().Add(
        {}, new AttributeEditor(rows, {Columns(inProjectMode), inProjectMode, derive}));
    RememberListAll(editor->ListAllBox(), app.Shared<AttributeEditorMemory>().listAll);
    OfferSpiceModels(*editor, request);
    editor->setFocus();
    SpreadOkAndCancel(dialog);
    dialog.setSizeGripEnabled(true);
    dialog.AcceptWhen([&] {
        return ConfirmInstanceName(dialog, editedName(), InstanceName(instance),
                                   InstanceNameEditor::AttributeList);
    });
    if (!dialog.Run()) return std::nullopt;

    if (ApplyAttributeRows(rows, instance)) result.attributes = std::move(instance.attributes);
    // After OK there is a result even if no attribute changed, since result.open was handed to the
    // open buttons.
    return result;
}

}  // namespace vorna

/*
 * Builds two modal forms over rows of attributes and turns what the user did into a return value.
 * Each function edits only local copies, declared before the dialog so that they outlive the
 * widgets and lambdas that refer to them. The caller's symbol stays as it is, and a cancelled
 * dialog yields nothing.
 */
#include "symbol/attributes/symbol_attribute_dialogs.h"

#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "symbol/attributes/attribute_editor.h"
#include "symbol/dialogs/button_rows.h"

namespace vorna {
namespace {

constexpr int kWindowListWidth = 320;

/// Keeps the choice; a type that is not offered shows as no choice.
void FillSymbolTypes(QComboBox& combo, SymbolType present, bool inProjectMode, bool listAll) {
    // Read before clear() drops the index. A combo box with no entries yet has index -1, so the
    // first fill falls back on the symbol's own type, whose enumerator number doubles as the row
    // number.
    const int index = combo.currentIndex() >= 0 ? combo.currentIndex() : static_cast<int>(present);
    combo.clear();
    combo.addItems({"Block", "Cell"});
    if (inProjectMode) {
        combo.addItem("Component");
        // A type past the short list forces the long one: index 4 against three entries adds the
        // other four even when listAll is false, so that the row exists to be selected.
        if (listAll || index >= combo.count()) combo.addItems({"Gate", "Pin", "Master", "Graphic"});
    }
    combo.setCurrentIndex(index);
}

}  // namespace

std::optional<SymbolDef> RunSymbolAttributeEditorDialog(const SymbolDef& symbol,
                                                        const ModelContext& model) {
    const bool inProjectMode = model.InProjectMode();
    SymbolDef edited = symbol;
    std::vector<AttributeRow> rows = SymbolAttributeRows(symbol, inProjectMode);

    FormDialog dialog("Symbol Attribute Editor");
    Form form = dialog.Body();
    QComboBox* types = form.Choice("Symbol Type:", edited.type, {});
    auto* editor = form.Add({}, new AttributeEditor(rows, {{{AttributeColumn::Name, "attribute", 1},
                                                            {AttributeColumn::Value, "value", 2}},
                                                           inProjectMode}));
    const auto fillTypes = [&](bool listAll) {
        FillSymbolTypes(*types, symbol.type, inProjectMode, listAll);
    };
    fillTypes(false);
    QObject::connect(&editor->ListAllBox(), &QCheckBox::toggled, types, fillTypes);
    editor->setFocus();
    SpreadOkAndCancel(dialog);
    dialog.setSizeGripEnabled(true);
    if (!dialog.Run()) return std::nullopt;

    // ApplyAttributeRows stands first because && stops early: it must write the rows into edited
    // even when the type has changed too.
    if (!ApplyAttributeRows(rows, edited) && edited.type == symbol.type) return std::nullopt;
    return edited;
}

std::optional<AttributeId> RunAddAttributeWindowDialog(const ModelContext& model) {
    const bool inProjectMode = model.InProjectMode();
    std::vector<AttributeRow> rows = WindowAttributeRows(inProjectMode);
    std::optional<AttributeId> chosen;

    FormDialog dialog("Attribute Window to Add");
    Form form = dialog.Body();
    auto* list = form.Add({}, new AttributeList(rows, {{AttributeColumn::Name, "attribute", 1}}));
    list->setHeaderHidden(true);
    list->setMinimumWidth(kWindowListWidth);
    QLabel* description = form.Add({}, MakeAttributeDescriptionLabel());
    if (inProjectMode) {
        QObject::connect(form.Add({}, new QCheckBox("List all Display-able Attributes")),
                         &QCheckBox::toggled, list, &AttributeList::SetListAll);
    }
    QObject::connect(list, &AttributeList::SelectedRowChanged, description, [&] {
        // Runs at each change of selection, so clearing the selection also clears the choice, and
        // OK then returns nothing.
        const AttributeRow* row = list->SelectedRow();
        chosen = row ? std::optional(row->id) : std::nullopt;
        description->setText(row ? ToQString(AttributeDescription(row->id, inProjectMode)) : "");
    });
    SpreadOkAndCancel(dialog);
    return dialog.Run() ? chosen : std::nullopt;
}

}  // namespace vorna

/*
 * Builds a dialog from the open buttons and a grid with two text rows, each with a box for its
 * visibility. OK and the open buttons share one result: the fields are read back from the controls
 * after Run, together with the OpenRequest that a button may have filled.
 */
#include "symbol/dialogs/schematic_block_dialog.h"

#include "platform/qt_text.h"
#include "symbol/dialogs/button_rows.h"
#include "symbol/dialogs/instance_name_check.h"
#include "symbol/dialogs/open_buttons.h"

namespace vorna {
namespace {

constexpr int kLongestName = 31;
constexpr int kParametersWidth = 390;

// Plain pointers to controls that Qt's parent widgets own, usable while the dialog lives.
struct VisibleTextRow {
    QLineEdit* edit;
    QCheckBox* visible;

    std::string Text() const { return ToLatin1(edit->text().trimmed()); }
};

/// The edit takes `columns` of the three that the row has for it.
VisibleTextRow AddRow(QGridLayout& grid, const QString& labelText, const std::string& text,
                      bool visible, int columns) {
    const VisibleTextRow controls{new QLineEdit(ToQString(text)), new QCheckBox};
    controls.visible->setChecked(visible);
    // The box has no caption of its own, so screen readers get this name.
    controls.visible->setAccessibleName(labelText + " Visible");
    auto* label = new QLabel(labelText);
    label->setBuddy(controls.edit);

    // The heading fills row 0, so the first call gets row 1 and the second row 2.
    const int row = grid.rowCount();
    grid.addWidget(controls.visible, row, 0, Qt::AlignHCenter);
    grid.addWidget(label, row, 1, Qt::AlignRight);
    grid.addWidget(controls.edit, row, 2, 1, columns);
    return controls;
}

}  // namespace

std::optional<SchematicBlockResult> RunSchematicBlockDialog(const SchematicBlockRequest& request) {
    const BlockFields& initial = request.fields;
    FormDialog dialog("Navigate/Edit Schematic Block");
    // Declared before the buttons because their callback reads it by reference. Its pointers are
    // null until AddRow fills them below, which is in time, since a click can come no earlier than
    // Run.
    VisibleTextRow name{};
    OpenRequest open;
    AddOpenButtons(dialog, {request.symbolPath, request.schematicPath, [&] { return name.Text(); }},
                   open);

    auto* grid = new QGridLayout(dialog.Body().Add({}, new QWidget));
    grid->setContentsMargins({});
    grid->addWidget(new QLabel("Visible"), 0, 0);
    name = AddRow(*grid, "Instance Name:", initial.instanceName, initial.nameVisible, 1);
    // Qt cuts the present text to the limit, so a longer existing name raises it: 40 characters
    // give a limit of 40, while 5 give 31.
    name.edit->setMaxLength(std::max<int>(kLongestName, initial.instanceName.size()));
    name.edit->setFocus();
    const VisibleTextRow parameters =
        AddRow(*grid, "PARAMS:", initial.parameters, initial.parametersVisible, 3);
    parameters.edit->setMinimumWidth(kParametersWidth);
    // The three columns share the width equally; the name takes one of them and the parameters all
    // three.
    for (const int column : {2, 3, 4}) grid->setColumnStretch(column, 1);

    dialog.AcceptWhen([&] {
        return ConfirmInstanceName(dialog, name.Text(), initial.instanceName,
                                   InstanceNameEditor::Block);
    });
    SpreadOkAndCancel(dialog);
    dialog.setSizeGripEnabled(true);
    dialog.setFixedHeight(dialog.sizeHint().height());
    if (!dialog.Run()) return std::nullopt;
    // After a plain OK `open` still has the target Nothing.
    return SchematicBlockResult{{name.Text(), name.visible->isChecked(), parameters.Text(),
                                 parameters.visible->isChecked()},
                                open};
}

}  // namespace vorna

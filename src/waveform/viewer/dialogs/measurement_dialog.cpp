/*
 * Lays out a finished measurement as captioned read-only fields above an OK button and blocks
 * until the dialog is closed. Nothing is handed back, and the measurement itself is not altered.
 */
#include "waveform/viewer/dialogs/measurement_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"

namespace vorna {

void RunMeasurementDialog(const TraceMeasurement& measurement) {
    QDialog dialog;
    dialog.setWindowTitle(ToQString(measurement.title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(form);
    QLineEdit* focused = nullptr;
    for (std::size_t index = 0; index < measurement.rows.size(); ++index) {
        const TraceMeasurement::Row& row = measurement.rows[index];
        auto* field = new QLineEdit(ToQString(row.text));
        field->setReadOnly(true);
        field->setMinimumWidth(180);
        form->addRow(ToQString(row.label), field);
        // A mainRow beyond the last row matches nothing; focused then stays null and the focus is
        // left to Qt.
        if (index == measurement.mainRow) focused = field;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (focused) {
        focused->setFocus();
        // Once shown, so that no focus event selects the text again.
        QTimer::singleShot(0, focused, [focused] {
            // Tabbing or programmatic focus may select a line edit's whole text. Position 0 shows
            // the beginning of a text that is wider than its field.
            focused->deselect();
            focused->setCursorPosition(0);
        });
    }
    RunModal(dialog);
}

}  // namespace vorna

#include "symbol/dialogs/button_rows.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/form.h"

namespace vorna {
namespace {

/// Half the distance that the dialog keeps from its edges.
constexpr int kRowSpacing = 7;

/// Out of the dialog's own row, which then holds nothing and is hidden; it still answers for the
/// dialog.
QPushButton* TakeFromBox(FormDialog& dialog, QDialogButtonBox::StandardButton which) {
    QDialogButtonBox* box = dialog.ButtonBox();
    QPushButton* button = box->button(which);
    if (!button) return nullptr;
    box->removeButton(button);
    QObject::connect(button, &QPushButton::clicked, &dialog,
                     which == QDialogButtonBox::Ok ? &QDialog::accept : &QDialog::reject);
    if (box->buttons().isEmpty()) box->hide();
    return button;
}

void MakeEquallyWide(std::initializer_list<QPushButton*> buttons) {
    int widest = 0;
    for (QPushButton* button : buttons) widest = std::max(widest, button->sizeHint().width());
    for (QPushButton* button : buttons) button->setMinimumWidth(widest);
}

}  // namespace

QPushButton* OkButton(FormDialog& dialog) {
    return dialog.ButtonBox()->button(QDialogButtonBox::Ok);
}

QPushButton* CancelButton(FormDialog& dialog) {
    return dialog.ButtonBox()->button(QDialogButtonBox::Cancel);
}

void SpreadOkAndCancel(FormDialog& dialog) {
    QPushButton* cancel = TakeFromBox(dialog, QDialogButtonBox::Cancel);
    QPushButton* ok = TakeFromBox(dialog, QDialogButtonBox::Ok);
    MakeEquallyWide({cancel, ok});
    // Of four equal parts of the room that the buttons leave, one lies before Cancel, two between
    // them and one after OK: so each button's middle is at a quarter of the width from its edge.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addStretch(2);
    row->addWidget(ok);
    row->addStretch(1);
    auto* holder = new QWidget;
    holder->setLayout(row);
    row->setContentsMargins({});
    dialog.Body().Add({}, holder);
    // Only a button within the dialog becomes its default.
    ok->setDefault(true);
}

void ArrangeButtonRows(FormDialog& dialog, const std::vector<ButtonPair>& rows) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins({});
    column->setSpacing(kRowSpacing);
    QPushButton* ok = OkButton(dialog);
    for (const ButtonPair& pair : rows) {
        for (QPushButton* button : {pair.left, pair.right}) {
            if (button == ok) TakeFromBox(dialog, QDialogButtonBox::Ok);
            if (button == CancelButton(dialog)) TakeFromBox(dialog, QDialogButtonBox::Cancel);
            if (QDialogButtonBox* box = dialog.ButtonBox(); box->buttons().contains(button)) {
                box->removeButton(button);
            }
        }
        auto* row = new QHBoxLayout;
        row->addWidget(pair.left);
        row->addStretch();
        row->addWidget(pair.right);
        column->addLayout(row);
    }
    if (dialog.ButtonBox()->buttons().isEmpty()) dialog.ButtonBox()->hide();
    auto* holder = new QWidget;
    holder->setLayout(column);
    dialog.Body().Add({}, holder);
    if (ok) ok->setDefault(true);
}

}  // namespace vorna

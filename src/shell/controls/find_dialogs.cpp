#include "shell/controls/find_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

#include "platform/dialogs/form.h"

namespace vorna {
namespace {

constexpr int kTextWidth = 240;

}  // namespace

FindDialogBase::FindDialogBase(QWidget* parent) : QDialog(parent), text_(new QLineEdit) {
    setWindowTitle("Find");
    text_->setMinimumWidth(kTextWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* findNext = buttons->addButton("&Find Next", QDialogButtonBox::AcceptRole);
    findNext->setEnabled(false);

    auto* layout = new QFormLayout(this);
    layout->addRow("Fi&nd what:", text_);
    layout->addRow(buttons);
    findNext->setDefault(true);

    connect(text_, &QLineEdit::textChanged, findNext,
            [findNext](const QString& text) { findNext->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &FindDialogBase::FindNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString FindDialogBase::Text() const {
    return text_->text();
}

void FindDialogBase::SetText(const QString& text) {
    text_->setText(text);
    text_->selectAll();
    text_->setFocus();
}

FindTextDialog::FindTextDialog(FindTextState& state, QWidget* parent)
    : FindDialogBase(parent), state_(state) {
    SetText(state.text);
    if (state.geometry.isValid()) setGeometry(state.geometry);
}

void FindTextDialog::FindNext() {
    state_ = {Text(), geometry()};
    accept();
}

void FindTextDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Find) && !Text().isEmpty()) return FindNext();
    FindDialogBase::keyPressEvent(event);
}

std::optional<int> RunGoToLineDialog(QWidget* parent, int line) {
    FormDialog dialog("Enter Line Number", parent);
    // Any whole number: the caller takes one out of range to the first or the last line.
    dialog.Body()
        .Integer("&Line:", line, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        ->selectAll();
    return dialog.Run() ? std::optional(line) : std::nullopt;
}

}  // namespace vorna

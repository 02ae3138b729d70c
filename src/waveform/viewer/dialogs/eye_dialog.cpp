/*
 * Edits the delay and the number of eyes and hands them out through a callback. `applied_` keeps
 * the values last handed out; every change of a field compares the typed values with it to enable
 * or disable Apply. The arrow buttons only rewrite the delay text, whose change signal then does
 * the same comparison, so nothing reaches the callback before Apply.
 */
#include "waveform/viewer/dialogs/eye_dialog.h"

#include <fmt/printf.h>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/number_parse.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

/// Room that a title bar takes beside its text for an icon and three buttons.
constexpr int kTitleBarControlsWidth = 120;

}  // namespace

// A tenth of a bit period is the arrow step: a baud rate of 1e9 gives 1e-10 s. A rate of zero or
// less gives a step of 0, which avoids the division and leaves the arrows without effect on the
// value.
EyeDiagramDialog::EyeDiagramDialog(QWidget* owner, double baudRate, EyeProperties properties,
                                   Notation notation,
                                   std::function<void(const EyeProperties&)> apply)
    : QDialog(owner),
      delayStep_(baudRate > 0 ? 0.1 / baudRate : 0),
      notation_(notation),
      apply_(std::move(apply)),
      applied_(properties) {
    setWindowTitle("Eye Diagram Display Properties");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(fmt::sprintf("Baudrate: %g", baudRate))));
    auto* form = new QFormLayout;
    layout->addLayout(form);

    delay_ = new QLineEdit(ToQString(fmt::sprintf("%g", properties.delay)));
    auto* up = new QToolButton;
    auto* down = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(delay_);
    delayRow->addWidget(up);
    delayRow->addWidget(down);
    auto* delayLabel = new QLabel("delay[s]:");
    delayLabel->setBuddy(delay_);
    form->addRow(delayLabel, delayRow);

    periods_ = new QSpinBox;
    periods_->setRange(1, 10);
    periods_->setValue(std::clamp(properties.periods, 1, 10));
    form->addRow("No. of  eyes:", periods_);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QDialogButtonBox::Ok);
    applyButton_ = buttons->addButton("Apply", QDialogButtonBox::ApplyRole);
    buttons->addButton("Quit", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(up, &QToolButton::clicked, this, [this] { StepDelay(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepDelay(-1); });
    connect(delay_, &QLineEdit::textChanged, this, [this] { UpdateApplyState(); });
    connect(periods_, &QSpinBox::valueChanged, this, [this] { UpdateApplyState(); });
    connect(applyButton_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The fields were filled before the signals were connected, so the first state of the button
    // has to be set by hand.
    UpdateApplyState();
    // The fields alone would leave the window narrower than its long title.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarControlsWidth);
}

// Parses the fields afresh at each call, so no copy of the input can go stale.
EyeProperties EyeDiagramDialog::Typed() const {
    return {ParseValueWithSuffix(ToLatin1(delay_->text()), notation_), periods_->value()};
}

void EyeDiagramDialog::UpdateApplyState() {
    applyButton_->setEnabled(Typed() != applied_);
}

void EyeDiagramDialog::StepDelay(int steps) {
    double delay = Typed().delay + steps * delayStep_;
    // Rounding can leave a tiny rest where the steps should meet zero: with a step of 1e-10, a
    // rest near 1e-26 is below the limit of 1e-20 and becomes 0. The limit scales with the step,
    // so it suits every baud rate.
    if (std::abs(delay) < 1e-10 * std::abs(delayStep_)) delay = 0;
    delay_->setText(ToQString(fmt::sprintf("%g", delay)));
}

void EyeDiagramDialog::Apply() {
    const EyeProperties typed = Typed();
    delay_->setText(ToQString(fmt::sprintf("%g", typed.delay)));
    // Unchanged values are not handed out again, and an empty callback is allowed.
    if (typed != applied_ && apply_) apply_(typed);
    applied_ = typed;
    // Rewriting the text above may have signalled already, but that comparison still used the old
    // `applied_`.
    UpdateApplyState();
}

}  // namespace vorna

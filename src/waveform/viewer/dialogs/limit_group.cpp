/*
 * Keeps three limit fields and an optional scale control in step with the caller's AxisLimitTexts.
 * An edit goes through Exchange, which copies the fields into the limits and calls Show; Show
 * applies the tick rule and writes the result back. A click on the scale goes through ChooseMode,
 * which converts the texts between the two steps. The callbacks run last, so they find the limits
 * up to date.
 */
#include "waveform/viewer/dialogs/limit_group.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "platform/qt_text.h"
#include "shell/controls/omega_edit.h"
#include "waveform/viewer/model/dialogs/limit_fields.h"

namespace vorna {
namespace {

// The position in this array is also the number of the AxisMode: list index and radio id are cast
// to it, so the order must match the enum.
constexpr const char* kModeNames[] = {"Linear", "Logarithmic", "Decibel"};

// Leaves a field alone when its text already matches, so the one being edited is rewritten only if
// the rules changed it.
void ShowText(COmegaEdit& field, const std::string& text) {
    const QString shown = ToQString(text);
    if (field.Text() != shown) field.SetText(shown);
}

}  // namespace

LimitGroup::LimitGroup(const QString& title, LimitOrientation orientation, ScaleControl scale,
                       AxisLimitTexts& limits, Notation notation, bool useOmega)
    : QGroupBox(title), limits_(limits), notation_(notation), scale_(scale) {
    auto* form = form_ = new QFormLayout;
    const auto addField = [&](const char* label) {
        auto* field = new COmegaEdit(useOmega);
        field->SetEditable(true);
        field->setMinimumWidth(120);
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        form->addRow(caption, field);
        connect(field, &COmegaEdit::OmegaEditChanged, this, [this] {
            // Show writes the fields one after another. Without this guard a signal from the first
            // would make Exchange read the old texts of the others back over the new limits.
            if (showing_) return;
            Exchange();
            if (onChanged) onChanged();
        });
        return field;
    };
    const bool vertical = orientation == LimitOrientation::Vertical;
    // The fields stand in the order of the axis: the top first, or the left end.
    if (vertical) {
        high_ = addField("Top:");
        tick_ = addField("Tick:");
        low_ = addField("Bottom:");
    } else {
        low_ = addField("Left:");
        tick_ = addField("Tick:");
        high_ = addField("Right:");
    }

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    if (scale == ScaleControl::LogBox) {
        logBox_ = new QCheckBox("Logarithmic");
        scaleWidget_ = logBox_;
        // The click signals used here and below fire for the user only, not for the setChecked and
        // setCurrentIndex calls in Show, so ChooseMode is not entered again.
        connect(logBox_, &QCheckBox::clicked, this,
                [this](bool on) { ChooseMode(on ? AxisMode::Logarithmic : AxisMode::Linear); });
    } else if (scale == ScaleControl::ModeList) {
        modeList_ = new QComboBox;
        for (const char* name : kModeNames) modeList_->addItem(name);
        scaleWidget_ = modeList_;
        connect(modeList_, &QComboBox::activated, this,
                [this](int index) { ChooseMode(static_cast<AxisMode>(index)); });
    } else if (scale == ScaleControl::ModeRadios) {
        scaleWidget_ = new QWidget;
        auto* row = new QHBoxLayout(scaleWidget_);
        row->setContentsMargins({});
        modeRadios_ = new QButtonGroup(this);
        for (int index = 0; index < 3; ++index) {
            auto* radio = new QRadioButton(kModeNames[index]);
            modeRadios_->addButton(radio, index);
            row->addWidget(radio);
        }
        connect(modeRadios_, &QButtonGroup::idClicked, this,
                [this](int index) { ChooseMode(static_cast<AxisMode>(index)); });
    }
    if (scaleWidget_) column->addWidget(scaleWidget_);
    Show();
}

void LimitGroup::ChooseMode(AxisMode mode) {
    // Takes in what stands in the fields first; otherwise the conversion would work on older
    // limits and Show would overwrite the typed text.
    Exchange();
    ChangeLimitMode(limits_, mode, notation_);
    Show();
    if (onChanged) onChanged();
    if (onScaleClicked) onScaleClicked();
}

void LimitGroup::Exchange() {
    limits_.high = ToLatin1(high_->Text());
    limits_.tick = ToLatin1(tick_->Text());
    limits_.low = ToLatin1(low_->Text());
    Show();
}

void LimitGroup::Show() {
    // Restores the earlier value instead of plain false, so a nested call does not lift the guard
    // of the outer one.
    const QScopedValueRollback showing(showing_, true);
    // Must come before the fields are written, since the rule works on the limits themselves.
    const bool hasTick = ApplyTickRule(limits_, notation_);
    ShowText(*high_, limits_.high);
    ShowText(*tick_, limits_.tick);
    ShowText(*low_, limits_.low);
    tick_->setEnabled(rangeEnabled_ && hasTick);
    for (COmegaEdit* field : {high_, tick_, low_}) {
        if (auto* label = qobject_cast<QLabel*>(form_->labelForField(field))) {
            label->setEnabled(field->isEnabled());
        }
    }
    const int mode = static_cast<int>(limits_.mode);
    if (logBox_) logBox_->setChecked(limits_.mode == AxisMode::Logarithmic);
    if (modeList_) modeList_->setCurrentIndex(mode);
    // The ids are 0 to 2, so the mode has to be one of the three named ones; another would find no
    // button.
    if (modeRadios_) modeRadios_->button(mode)->setChecked(true);
}

void LimitGroup::SetRangeEnabled(bool enabled) {
    rangeEnabled_ = enabled;
    // The tick field is left to Show, because it also depends on the tick rule.
    for (COmegaEdit* field : {high_, low_}) field->setEnabled(enabled);
    Show();
}

void LimitGroup::SetScaleEnabled(bool enabled) {
    if (scaleWidget_) scaleWidget_->setEnabled(enabled);
}

void LimitGroup::SetTickCaption(const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(form_->labelForField(tick_))) label->setText(caption);
}

}  // namespace vorna

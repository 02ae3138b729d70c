/*
 * Builds the frame of a page and keeps its two levels of storage in step. Controls are bound
 * through fields_ to working copies, and options_ holds for each working copy one function that
 * resets it and one that writes it to the real setting. Values therefore travel from control to
 * working copy to setting, and the steps have to run in that order.
 */
#include "app/control_panel/option_page.h"

#include <fmt/printf.h>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/number_parse.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kMargin = 14;

QPushButton* MakeButton(const char* text, std::function<void()> run) {
    auto* button = new QPushButton(text);
    // Without this, pressing Enter in a dialog could click the button instead of accepting the
    // dialog.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, std::move(run));
    return button;
}

}  // namespace

OptionPage::OptionPage(AppContext& context, Remembered remembered)
    : context_(context), body_(*new QWidget(this), fields_) {
    auto* footnote =
        new QLabel(remembered == Remembered::Starred
                       ? "[*] Setting remembered between program invocations."
                       : "(These settings are not remembered\nbetween program invocations.)");
    auto* footer = new QHBoxLayout;
    footer->addWidget(footnote, 1);
    footer->addWidget(MakeButton("Reset to Default Values", [this] { ResetToDefaults(); }), 0,
                      Qt::AlignBottom);

    body_.Widget()->layout()->setContentsMargins({});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(body_.Widget());
    layout->addStretch(1);
    layout->addSpacing(kMargin);
    layout->addLayout(footer);
}

void OptionPage::Apply() {
    // The controls must be stored first, because each apply copies whatever its working copy holds
    // at that moment.
    fields_.Store();
    for (const WorkingCopy& option : options_) option.apply();
}

void OptionPage::ResetToDefaults() {
    fields_.Store();  // So that what has no default keeps what the user entered.
    for (const WorkingCopy& option : options_) option.reset();
    // Shows the reset working copies; without it the controls would keep the old values and the
    // next Store would undo the reset.
    fields_.Load();
}

// Keeps a reference to value in the field's functions, so value has to live as long as the page
// does.
void OptionPage::AddInteger(Form form, const char* label, int& value, int minimum, int maximum) {
    auto* edit = form.Add(label, new QLineEdit);
    const auto typed = [=]() -> std::optional<int> {
        const std::optional<int> number = ParseInteger(ToLatin1(edit->text()));
        // An empty optional compares less than any number, so text that does not parse fails the
        // first test. With limits 1 and 2000, "2001" gives nothing and "2000" gives 2000.
        return number >= minimum && number <= maximum ? number : std::nullopt;
    };
    const std::string prompt =
        fmt::sprintf("Please enter an integer between %d and %d.", minimum, maximum);
    // Storing leaves value alone when the text is bad, since ResetToDefaults stores without a
    // check.
    form.Fields().Add({.widget = edit,
                       .load = [edit, &value] { edit->setText(QString::number(value)); },
                       .store = [typed, &value] { value = typed().value_or(value); },
                       .check = [typed, prompt] { return typed() ? std::string() : prompt; }});
}

void OptionPage::AddButtons(Form form, std::initializer_list<Action> actions) {
    auto* layout = new QHBoxLayout(form.Add("", new QWidget));
    layout->setContentsMargins({});
    for (const Action& action : actions) layout->addWidget(MakeButton(action.text, action.run));
    layout->addStretch(1);
}

void OptionPage::showEvent(QShowEvent* event) {
    wasShown_ = true;
    QWidget::showEvent(event);
}

}  // namespace vorna

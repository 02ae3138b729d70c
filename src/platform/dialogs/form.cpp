/*
 * Builds dialogs from widgets that are each tied to a caller's variable by small load, store and
 * check functions, collected in one FieldSet. Adding a field loads it at once; at OK, accept()
 * checks the fields, stores them and then asks the optional condition. The functions hold the
 * variables by reference and the widgets by plain pointer, so both must last as long as the
 * FieldSet is used. Groups, columns and tab pages are further Forms on the same FieldSet, which is
 * why one OK covers them all.
 */
#include "platform/dialogs/form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <cstdint>

#include "base/number_parse.h"
#include "base/text.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kSpacing = 8;
constexpr int kDialogMargin = 14;

/// A finite number, followed by nothing but unit letters.
std::optional<double> ParseNumberField(const QString& text) {
    const std::string latin1 = ToLatin1(text.trimmed());
    std::string_view rest = latin1;
    // What the reader leaves in `rest` must be letters, so a unit after the number passes, while a
    // space or a second number there refuses the whole text.
    const std::optional<double> value = ReadSpiceNumber(rest, Notation{});
    if (!value || !std::isfinite(*value) || !std::ranges::all_of(rest, IsLetter)) return {};
    return value;
}

/// As many digits as a spin box takes, so that a number out of range is shown as typed.
constexpr int kWidestTyped = 999'999'999;

/// Takes any number as typed, so that one out of range is refused at OK with the range's message
/// rather than changed on the way in; its arrows keep within the range.
class RangedSpinBox : public QSpinBox {
public:
    // For a range of 1 to 999 the widget itself takes -999999999 to 999999999. Thus 5000 survives
    // both typing and loading, and the check in Form::Integer() decides on it. `lowest` must not
    // exceed `highest`, as stepBy() clamps between them.
    RangedSpinBox(int lowest, int highest) : lowest_(lowest), highest_(highest) {
        setRange(std::min(lowest, -kWidestTyped), std::max(highest, kWidestTyped));
    }

    void stepBy(int steps) override {
        // Steps start from the nearest value in range: with 1 to 999 and 5000 typed, one step down
        // gives 998. The sum is made in 64 bits so that it cannot overflow near the ends of int.
        const std::int64_t from = std::clamp(value(), lowest_, highest_);
        setValue(static_cast<int>(std::clamp<std::int64_t>(from + steps, lowest_, highest_)));
    }

private:
    int lowest_;
    int highest_;
};

/// Turns to the tabs that the widget is on.
void Reveal(QWidget& widget) {
    // Qt keeps tab pages in a stacked widget inside the tab widget, so `page` is the tab's own
    // page when its parent is such a stack. The climb goes on to the top, which also turns tabs
    // that hold other tabs.
    for (QWidget* page = &widget; page->parentWidget(); page = page->parentWidget()) {
        const auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs) tabs->setCurrentWidget(page);
    }
}

}  // namespace

void FieldSet::Add(Field field) {
    field.load();
    fields_.push_back(std::move(field));
}

void FieldSet::Load() const {
    for (const Field& field : fields_) field.load();
}

bool FieldSet::Check() const {
    for (const Field& field : fields_) {
        // Disabled fields are passed over, so the user is not held up by one that cannot be
        // edited.
        const std::string problem = field.check && field.widget->isEnabled() ? field.check() : "";
        if (problem.empty()) continue;
        // The tab is turned first, since a widget on a hidden page cannot take the focus yet. The
        // tab reason makes text fields select their contents for retyping.
        Reveal(*field.widget);
        ShowMessage(problem);
        field.widget->setFocus(Qt::TabFocusReason);
        return false;
    }
    return true;
}

// Writes disabled fields too, although Check() skipped them, so each store function must cope with
// contents that were not checked.
void FieldSet::Store() const {
    for (const Field& field : fields_) field.store();
}

Form::Form(QWidget& widget, FieldSet& fields)
    : layout_(new QFormLayout(&widget)), fields_(&fields) {
    layout_->setSpacing(kSpacing);
    layout_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

QWidget* Form::Widget() const {
    return layout_->parentWidget();
}

void Form::AddRow(const QString& label, QWidget* widget) {
    if (label.isEmpty()) {
        layout_->addRow(widget);
    } else {
        layout_->addRow(label, widget);
    }
}

QLineEdit* Form::Text(const QString& label, std::string& value) {
    QLineEdit* edit = Add(label, new QLineEdit);
    // QLineEdit's default limit is 32767 characters; a longer value would be cut on loading and
    // then stored back shortened.
    edit->setMaxLength(std::numeric_limits<int>::max());
    fields_->Add({edit, [edit, &value] { edit->setText(ToQString(value)); },
                  [edit, &value] { value = ToLatin1(edit->text()); }});
    return edit;
}

QSpinBox* Form::Integer(const QString& label, int& value, int minimum, int maximum) {
    QSpinBox* box = Add(label, new RangedSpinBox(minimum, maximum));
    // A value beyond the range that the variable already held, as read from a file, passes.
    const auto check = [box, minimum, maximum, &value] {
        const int typed = box->value();
        const bool allowed = (minimum <= typed && typed <= maximum) || typed == value;
        // An empty box still reports its last number from value(), so hasAcceptableInput() is what
        // refuses it.
        if (box->hasAcceptableInput() && allowed) return std::string();
        return fmt::sprintf("Please enter an integer between %d and %d.", minimum, maximum);
    };
    fields_->Add({box, [box, &value] { box->setValue(value); },
                  [box, &value] { value = box->value(); }, check});
    return box;
}

QLineEdit* Form::Number(const QString& label, double& value) {
    QLineEdit* edit = Add(label, new QLineEdit);
    const auto shown = [&value] { return ToQString(fmt::sprintf("%.15g", value)); };
    const auto store = [edit, shown, &value] {
        // Fifteen digits do not hold every double: 0.30000000000000004 is shown as 0.3. Comparing
        // the texts first keeps an unedited value from being rounded. A text that is no number, as
        // a disabled field may hold, leaves the variable alone.
        if (edit->text() != shown()) value = ParseNumberField(edit->text()).value_or(value);
    };
    const auto check = [edit] {
        return std::string(ParseNumberField(edit->text()) ? "" : "Please enter a number.");
    };
    fields_->Add({edit, [edit, shown] { edit->setText(shown()); }, store, check});
    return edit;
}

QCheckBox* Form::Check(const QString& text, bool& value) {
    QCheckBox* box = Add({}, new QCheckBox(text));
    fields_->Add({box, [box, &value] { box->setChecked(value); },
                  [box, &value] { value = box->isChecked(); }});
    return box;
}

QComboBox* Form::AddChoice(const QString& label, IndexVariable value, const QStringList& items) {
    QComboBox* box = Add(label, new QComboBox);
    box->addItems(items);
    const auto store = [box, value] {
        // A variable beyond the items selects nothing, which gives index -1; the variable then
        // keeps its value unless the user picks an item.
        if (box->currentIndex() >= 0) value.set(box->currentIndex());
    };
    fields_->Add({box, [box, value] { box->setCurrentIndex(value.get()); }, store});
    return box;
}

QButtonGroup* Form::AddRadios(IndexVariable value, const QStringList& items,
                              Qt::Orientation orientation) {
    QWidget* holder = Add({}, new QWidget);
    auto* layout = new QBoxLayout(
        orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, holder);
    layout->setContentsMargins({});
    auto* group = new QButtonGroup(holder);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index]);
        layout->addWidget(button);
        // The explicit id is what ties a button to the variable's value; the ids that Qt assigns
        // by itself are negative.
        group->addButton(button, index);
    }
    const auto load = [group, value] {
        // No button has the id of a value beyond the items, so the checked button stays as it was,
        // and with none checked the store leaves the variable alone.
        if (QAbstractButton* button = group->button(value.get())) button->setChecked(true);
    };
    const auto store = [group, value] {
        if (group->checkedButton()) value.set(group->checkedId());
    };
    fields_->Add({holder, load, store});
    return group;
}

QLabel* Form::Note(const QString& text) {
    QLabel* note = Add({}, new QLabel(text));
    // Without this, a text that looks like HTML would be shown as formatted markup.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    return note;
}

QLabel* Form::Value(const QString& label, const QString& text) {
    QLabel* value = Add(label, new QLabel(text));
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QPushButton* Form::Button(const QString& text, std::function<void()> clicked) {
    QPushButton* button = Add({}, new QPushButton(text));
    // Push buttons in a dialog otherwise become the default button on getting the focus, and Enter
    // would press them instead of OK.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, std::move(clicked));
    return button;
}

Form Form::Group(const QString& title) {
    return {*Add({}, new QGroupBox(title)), *fields_};
}

std::vector<Form> Form::Columns(int count) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2 * kSpacing);
    layout_->addRow(row);
    std::vector<Form> columns;
    for (int index = 0; index < count; ++index) {
        auto* column = new QWidget;
        row->addWidget(column);
        columns.emplace_back(*column, *fields_);
        // The layout exists only once the Form above has been constructed, so the margins cannot
        // be cleared earlier.
        column->layout()->setContentsMargins({});
    }
    return columns;
}

QLabel* LabelOf(QWidget& field) {
    // The field must already stand in a form, since its parent is used without a test. A row added
    // with an empty label has no label widget, and the result is null.
    const auto* layout = qobject_cast<QFormLayout*>(field.parentWidget()->layout());
    return layout ? qobject_cast<QLabel*>(layout->labelForField(&field)) : nullptr;
}

void EnableRow(QWidget& field, bool enabled) {
    field.setEnabled(enabled);
    if (QLabel* label = LabelOf(field)) label->setEnabled(enabled);
}

FormDialog::FormDialog(const QString& title, QWidget* parent)
    : QDialog(parent),
      layout_(new QVBoxLayout(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
    setWindowTitle(title);
    // Adding a number to empty margins sets all four sides to it.
    layout_->setContentsMargins(QMargins() + kDialogMargin);
    layout_->setSpacing(kDialogMargin);
    layout_->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FormDialog::AddAboveButtons(QWidget* widget) {
    // Counts on the button row being the last item of the layout, as the constructor and Run()
    // leave it.
    layout_->insertWidget(layout_->count() - 1, widget);
}

Form FormDialog::Body() {
    auto* body = new QWidget;
    AddAboveButtons(body);
    const Form form(*body, fields_);
    body->layout()->setContentsMargins({});
    return form;
}

Form FormDialog::Page(const QString& title, const QIcon& icon) {
    // The tabs take their place when the first page is made: a Body() made before stands above
    // them, a later one below.
    if (!tabs_) {
        tabs_ = new QTabWidget;
        AddAboveButtons(tabs_);
    }
    auto* page = new QWidget;
    tabs_->addTab(page, icon, title);
    return {*page, fields_};
}

QPushButton* FormDialog::AddButton(const QString& text, std::function<void()> clicked) {
    // A button with this role sends neither accepted nor rejected, so a click leaves the dialog
    // open.
    QPushButton* button = buttons_->addButton(text, QDialogButtonBox::ResetRole);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, std::move(clicked));
    return button;
}

bool FormDialog::Run() {
    // The buttons were made first; parenting them anew makes them last in the tab order.
    buttons_->setParent(nullptr);
    layout_->addWidget(buttons_);
    // Chains the fields after Cancel: for two fields the order becomes Cancel, first, second. If
    // the box has no Cancel button, the chain starts at the first field.
    QWidget* previous = buttons_->button(QDialogButtonBox::Cancel);
    for (QWidget* field : tabbedLast_) {
        if (previous) QWidget::setTabOrder(previous, field);
        previous = field;
    }
    if (QPushButton* ok = buttons_->button(QDialogButtonBox::Ok)) ok->setDefault(true);
    return RunModal(*this);
}

void FormDialog::accept() {
    if (!fields_.Check()) return;
    fields_.Store();
    // The condition can read the new values from the variables, because Store() has already run.
    // When it returns false they stay there while the dialog remains open.
    if (!acceptWhen_ || acceptWhen_()) QDialog::accept();
}

}  // namespace vorna
